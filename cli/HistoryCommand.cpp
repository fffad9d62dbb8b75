// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HistoryCommand.h"

#include "cli/DeviceRun.h"
#include "cli/HistoryDevice.h"
#include "cli/Inventory.h"
#include "cli/ProfileKeys.h"

#include "history/HistoryStore.h"
#include "link/OptionExchange.h"
#include "platform/Secrets.h"
#include "platform/SettingsLocation.h"
#include "platform/Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

using namespace profile;
using namespace quillon::link;

namespace cli
{

namespace
{

// Lists what earlier applies replaced on a device and plans putting it back. Both paths turn a
// device text into its history name and load its entries, which lie oldest first and are numbered
// from the end, so that 1 is the newest. A listing renders them as text, as a report with secrets
// hidden, or in their stored form. A restore turns one entry per device into KEY=value options. A
// failure on the way gives a plan with an error and no devices, which goes to the same runner as a
// good plan.
void print(std::FILE* out, const QString& text)
{
    std::fputs(text.toUtf8().constData(), out);
}

QString shownBefore(const HistoryValue& value)
{
    // Tested before the state, so a secret that was missing or never read also shows only as
    // hidden.
    if (value.secret)
        return HiddenValue;
    switch (value.beforeState) {
    case BeforeState::Value:
        return value.before;
    case BeforeState::Missing:
        return QStringLiteral("(not on device)");
    case BeforeState::Unread:
        break;
    }
    return QStringLiteral("(unknown)");
}

QString shownSent(const HistoryValue& value)
{
    return value.secret ? HiddenValue : value.sent;
}

QString timeText(const HistoryEntry& entry)
{
    return entry.when.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"));
}

QString entryText(const HistoryEntry& entry, int number)
{
    QString text = QStringLiteral("%1  %2  %3  %4  %5\n")
                       .arg(number)
                       .arg(entry.when.isValid() ? timeText(entry) : QStringLiteral("(no time)"),
                            entry.program, historyEntryStateText(entry), entry.user);
    for (const HistoryValue& value : entry.values) {
        text +=
            QStringLiteral("    %1: %2 -> %3").arg(value.key, shownBefore(value), shownSent(value));
        if (value.secret)
            text += value.changed ? QStringLiteral(" (changed)") : QStringLiteral(" (unchanged)");
        if (entry.failedKeys.contains(value.key))
            text += QStringLiteral(" (failed)");
        text += QLatin1Char('\n');
    }
    return text;
}

std::optional<LinkTarget> targetOf(const QString& device, std::uint16_t deviceNumber,
                                   QString& error)
{
    const DeviceParse parsed = parseDevice(device);
    if (!parsed.address) {
        error = parsed.error;
        return std::nullopt;
    }
    return LinkTarget{*parsed.address, deviceNumber};
}

// A key is later joined to its value as KEY=value, so a '=' inside it would move the split: "A=B"
// with value "1" would read as key A with value "B=1". The length limit counts UTF-8 bytes, not
// characters.
bool restorableKey(const QString& key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char('=')) && !key.contains(QChar(0)) &&
           key.toUtf8().size() <= MaxOptionKeyLength;
}

} // namespace

QJsonObject historyEntryReport(const HistoryEntry& entry, int number)
{
    QJsonObject object;
    object[QStringLiteral("entry")] = number;
    object[QStringLiteral("time")] = entry.when.toUTC().toString(Qt::ISODate);
    object[QStringLiteral("device")] = entry.device;
    object[QStringLiteral("user")] = entry.user;
    object[QStringLiteral("program")] = entry.program;
    object[QStringLiteral("result")] =
        entry.unreadable.isEmpty() ? historyResultName(entry.result) : QStringLiteral("unreadable");
    if (!entry.unreadable.isEmpty())
        object[QStringLiteral("reason")] = entry.unreadable;
    object[QStringLiteral("changed_keys")] = QJsonArray::fromStringList(entry.changedKeys());
    object[QStringLiteral("failed_keys")] = QJsonArray::fromStringList(entry.failedKeys);
    QJsonArray values;
    for (const HistoryValue& value : entry.values) {
        QJsonObject row;
        row[QStringLiteral("key")] = value.key;
        row[QStringLiteral("before")] = shownBefore(value);
        row[QStringLiteral("after")] = shownSent(value);
        row[QStringLiteral("secret")] = value.secret;
        row[QStringLiteral("changed")] = value.changed;
        values.append(row);
    }
    object[QStringLiteral("values")] = values;
    return object;
}

int runHistory(const HistoryRequest& request)
{
    QString error;
    const auto target = targetOf(request.device, request.deviceNumber, error);
    if (!target) {
        std::fprintf(stderr, "quillon-cli: DEVICE: %s\n", error.toUtf8().constData());
        return 1;
    }
    const HistoryLoad load = HistoryStore(platform::historyDirectory(), DefaultHistoryKeep,
                                          platform::historyTrustedFrom())
                                 .load(historyDeviceOf(*target));
    if (!load.warning.isEmpty())
        std::fprintf(stderr, "quillon-cli: %s\n", load.warning.toUtf8().constData());
    if (!load.problem.isEmpty()) {
        std::fprintf(stderr, "quillon-cli: %s; no history is read from it\n",
                     load.problem.toUtf8().constData());
        return 1;
    }

    QJsonArray reports;
    QString text;
    for (qsizetype i = load.entries.size() - 1, number = 1; i >= 0; --i, ++number) {
        const HistoryEntry& entry = load.entries.at(i);
        if (request.stored)
            reports.append(entry.unreadable.isEmpty() ? QJsonValue(historyEntryToJson(entry))
                                                      : entry.stored);
        else if (request.json)
            reports.append(historyEntryReport(entry, static_cast<int>(number)));
        else
            text += entryText(entry, static_cast<int>(number));
    }
    if (request.json) {
        print(stdout, platform::textFromUtf8(platform::jsonText(QJsonDocument(reports))) +
                          QLatin1Char('\n'));
    }
    if (load.entries.isEmpty()) {
        std::fprintf(stderr, "quillon-cli: no history for %s\n",
                     request.device.toUtf8().constData());
    } else if (!request.json) {
        print(stdout, text);
    }
    return 0;
}

RestoreOptions restoreOptions(const HistoryEntry& entry, const QString& keyFile)
{
    const platform::SecretStore secrets(keyFile);
    RestoreOptions result;
    for (const HistoryValue& value : entry.values) {
        if (!restorableKey(value.key)) {
            result.error = QStringLiteral("the history names a key that cannot be written");
            return result;
        }
        if (value.beforeState == BeforeState::Unread) {
            result.skipped << value.key;
            continue;
        }
        // The protocol cannot remove an option: an empty value would leave
        // the key present, which is not how the device was.
        if (value.beforeState == BeforeState::Missing) {
            result.absent << value.key;
            continue;
        }
        const auto clear = value.secret && !value.before.isEmpty()
                               ? secrets.tryReveal(value.before)
                               : std::optional<QString>(value.before);
        if (!clear) {
            result.error = QStringLiteral("the earlier value of %1 cannot be opened with "
                                          "this user's key")
                               .arg(value.key);
            return result;
        }
        const QString& before = *clear;
        if (before.contains(QChar(0))) {
            result.error =
                QStringLiteral("the earlier value of %1 cannot be written").arg(value.key);
            return result;
        }
        result.options << value.key + QLatin1Char('=') + before;
    }
    return result;
}

ApplyPlan planRestore(const ApplyRequest& request, const QString& keyFile, QIODevice& standardInput)
{
    struct Row {
        QString where;
        QString device;
        DeviceAddress address;
        std::uint16_t deviceNumber;
        QString name;
    };
    QList<Row> rows;
    if (!request.device.isEmpty()) {
        const DeviceParse device = parseDevice(request.device);
        if (!device.address)
            return ApplyPlan{{}, QStringLiteral("--device: ") + device.error};
        rows << Row{QString(), request.device, *device.address, request.deviceNumber, QString()};
    } else {
        const InventoryLoad inventory =
            loadInventory(request.inventory, request.deviceNumber, keyFile, standardInput);
        if (!inventory.rows)
            return ApplyPlan{{}, inventory.error};
        if (inventory.rows->isEmpty())
            return ApplyPlan{
                {}, QStringLiteral("inventory %1: lists no device").arg(request.inventory)};
        for (const InventoryRow& row : *inventory.rows)
            rows << Row{
                QStringLiteral("inventory %1 line %2: ").arg(request.inventory).arg(row.line),
                row.device, row.address, row.deviceNumber, row.name};
    }

    const HistoryStore store(platform::historyDirectory(), DefaultHistoryKeep,
                             platform::historyTrustedFrom());
    ApplyPlan plan;
    for (const Row& row : rows) {
        DevicePlan device;
        device.device = row.device;
        device.name = row.name;
        device.target = LinkTarget{row.address, row.deviceNumber};
        const HistoryLoad history = store.load(historyDeviceOf(device.target));
        if (!history.warning.isEmpty())
            std::fprintf(stderr, "quillon-cli: %s\n", history.warning.toUtf8().constData());
        if (!history.problem.isEmpty())
            return ApplyPlan{
                {}, row.where + history.problem + QStringLiteral("; no history is read from it")};
        if (request.entry > history.entries.size())
            return ApplyPlan{{},
                             row.where +
                                 QStringLiteral("%1 has %2 history entries; there is no entry %3")
                                     .arg(row.device)
                                     .arg(history.entries.size())
                                     .arg(request.entry)};
        const HistoryEntry& entry = history.entries.at(history.entries.size() - request.entry);
        if (!entry.unreadable.isEmpty())
            return ApplyPlan{
                {},
                row.where + row.device +
                    QStringLiteral(": entry %1 cannot be read (%2); nothing is put back")
                        .arg(request.entry)
                        .arg(entry.unreadable)};
        const RestoreOptions options = restoreOptions(entry, keyFile);
        if (!options.error.isEmpty())
            return ApplyPlan{{}, row.where + row.device + QStringLiteral(": ") + options.error};
        for (const QString& key : options.skipped)
            std::fprintf(stderr,
                         "quillon-cli: %s: the value %s held before entry %d is not known; "
                         "it is left as it is\n",
                         row.device.toUtf8().constData(), key.toUtf8().constData(), request.entry);
        for (const QString& key : options.absent)
            std::fprintf(stderr,
                         "quillon-cli: %s: %s not put back: the device had no such option\n",
                         row.device.toUtf8().constData(), key.toUtf8().constData());
        if (options.options.isEmpty())
            return ApplyPlan{
                {},
                row.where + row.device +
                    QStringLiteral(": entry %1 holds no value to put back").arg(request.entry)};
        device.options = options.options;
        plan.devices << device;
    }
    return plan;
}

// The plan is passed on even when it carries an error, so the runner receives planning failures as
// well.
int runRestore(const ApplyRequest& request, const QString& keyFile, QIODevice& standardInput)
{
    return runApplyPlan(planRestore(request, keyFile, standardInput), request, keyFile,
                        QStringLiteral("quillon-cli restore"));
}

} // namespace cli
