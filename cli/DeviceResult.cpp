// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DeviceResult.h"
#include "platform/Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli
{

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

} // namespace cli
