// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DeviceResult.h"
#include "cli/LineText.h"
#include "cli/ProfileKeys.h"
#include "platform/Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli
{

// Turns the outcome of one device into a single line of compact JSON. The status name used at the
// top level is used again inside the error object, so the two agree. Keys that have nothing to
// tell are mostly written as null rather than left out, so a reader can count on them; only "diff"
// comes and goes with the caller's flag.
QString statusName(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::Ok:
        return QStringLiteral("ok");
    case DeviceStatus::Changed:
        return QStringLiteral("changed");
    case DeviceStatus::Failed:
        return QStringLiteral("failed");
    case DeviceStatus::Unreachable:
        return QStringLiteral("unreachable");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new status lacks a name.
    return QString();
}

QJsonValue controlAnswerName(const std::optional<ControlAnswer>& answer)
{
    if (!answer)
        return QJsonValue();
    switch (*answer) {
    case ControlAnswer::Done:
        return QStringLiteral("done");
    case ControlAnswer::Refused:
        return QStringLiteral("refused");
    case ControlAnswer::NoAnswer:
        break;
    }
    return QStringLiteral("no answer");
}

QByteArray reportLine(const DeviceResult& result, bool withDiff)
{
    QJsonObject line;
    line.insert(QStringLiteral("device"), result.device);
    line.insert(QStringLiteral("device_number"), result.deviceNumber);
    line.insert(QStringLiteral("name"),
                result.name.isEmpty() ? QJsonValue() : QJsonValue(result.name));
    line.insert(QStringLiteral("status"), statusName(result.status));
    line.insert(QStringLiteral("changed_keys"), QJsonArray::fromStringList(result.changedKeys));
    line.insert(QStringLiteral("written_keys"), QJsonArray::fromStringList(result.writtenKeys));
    line.insert(QStringLiteral("confirmed_keys"), QJsonArray::fromStringList(result.confirmedKeys));
    line.insert(QStringLiteral("unknown_keys"), QJsonArray::fromStringList(result.unknownKeys));
    line.insert(QStringLiteral("failed_keys"), QJsonArray::fromStringList(result.failedKeys));
    if (withDiff) {
        QJsonObject diff;
        for (const KeyDiff& entry : result.diff)
            diff.insert(entry.key, QJsonObject{{QStringLiteral("before"), entry.before},
                                               {QStringLiteral("after"), entry.after}});
        line.insert(QStringLiteral("diff"), diff);
    }
    line.insert(QStringLiteral("verified"),
                result.verified ? QJsonValue(*result.verified) : QJsonValue());
    line.insert(QStringLiteral("restart"), controlAnswerName(result.restart));
    line.insert(QStringLiteral("enable"), controlAnswerName(result.enable));
    line.insert(QStringLiteral("history"),
                result.historyFile.isEmpty() ? QJsonValue() : QJsonValue(result.historyFile));
    if (result.errorMessage.isEmpty())
        line.insert(QStringLiteral("error"), QJsonValue());
    else
        line.insert(QStringLiteral("error"),
                    QJsonObject{{QStringLiteral("status"), statusName(result.status)},
                                {QStringLiteral("message"), result.errorMessage},
                                {QStringLiteral("reason"), result.errorReason.isEmpty()
                                                               ? QJsonValue()
                                                               : QJsonValue(result.errorReason)}});
    line.insert(QStringLiteral("duration_ms"), result.durationMs);
    return platform::jsonText(QJsonDocument(line)) + '\n';
}

QByteArray textLines(const DeviceResult& result, bool withDiff)
{
    QString line = lineSafe(result.device);
    if (result.serialLine)
        line += QStringLiteral(" device %1").arg(result.deviceNumber);
    if (!result.name.isEmpty())
        line += QStringLiteral(" (%1)").arg(lineSafe(result.name));
    line += QStringLiteral(": ") + statusName(result.status);
    // The keys that tell what happened: those refused when some were,
    // otherwise those that differed (written, or to be written with --check).
    const QStringList& keys = result.status == DeviceStatus::Failed && !result.failedKeys.isEmpty()
                                  ? result.failedKeys
                              : result.status == DeviceStatus::Changed ? result.changedKeys
                                                                       : QStringList();
    if (!keys.isEmpty())
        line += QStringLiteral(": ") + lineSafe(keys.join(QStringLiteral(", ")));
    if (!result.errorMessage.isEmpty())
        line += (keys.isEmpty() ? QStringLiteral(": ") : QStringLiteral("; ")) +
                lineSafe(result.errorMessage);
    QByteArray text = line.toUtf8() + '\n';
    if (!withDiff)
        return text;
    for (const KeyDiff& entry : result.diff) {
        // Only differing keys are listed, so a secret here is one that changes.
        const QString change =
            isSecretKey(entry.key)
                ? QStringLiteral("(changed)")
                : QStringLiteral("%1 -> %2").arg(lineSafe(entry.before), lineSafe(entry.after));
        text += QStringLiteral("  %1: %2").arg(lineSafe(entry.key), change).toUtf8() + '\n';
    }
    return text;
}

} // namespace cli
