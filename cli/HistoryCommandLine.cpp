// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HistoryCommandLine.h"

#include "cli/DeviceAddress.h"

#include <QCoreApplication>

namespace cli
{

namespace
{

// More entries per device than anyone reads back; a bound keeps a typing
// slip from making every save rewrite a file of millions of entries.
constexpr int MaxHistoryKeep = 1000000;

// Turns the arguments of history, and the extra options of restore and apply, into a CommandLine
// or an ApplyRequest. The history command is read here as a whole, while the other two hand over
// one option at a time through parseHistoryOption. For restore, checkRestoreCommandLine has to run
// after the options are read, as it judges how they combine. Errors come back as values and
// nothing is printed here.
CommandLine refused(const QString& message)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = message;
    return result;
}

// Accepts 1 up to limit, both included. A leading '+' is turned away first because toInt would
// read "+5" as 5; "0", "-3", "2x" and a missing value fail as well.
std::optional<int> wholeNumber(const std::optional<QString>& text, int limit)
{
    if (!text || text->startsWith(QLatin1Char('+')))
        return std::nullopt;
    bool ok = false;
    const int number = text->toInt(&ok);
    if (!ok || number < 1 || number > limit)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<QString> parseHistoryOption(const QString& name,
                                          const std::function<std::optional<QString>()>& value,
                                          bool restoring, ApplyRequest& request)
{
    if (name == QLatin1String("--history-keep")) {
        const auto keep = wholeNumber(value(), MaxHistoryKeep);
        if (!keep)
            return QCoreApplication::translate("quillon-cli",
                                               "--history-keep needs a whole number from 1 to %1")
                .arg(MaxHistoryKeep);
        request.historyKeep = *keep;
        return QString();
    }
    if (name == QLatin1String("--entry") && restoring) {
        const auto entry = wholeNumber(value(), MaxHistoryKeep);
        if (!entry)
            return QCoreApplication::translate(
                       "quillon-cli",
                       "--entry needs an entry number from 1 to %1 (1 is the newest)")
                .arg(MaxHistoryKeep);
        request.entry = *entry;
        return QString();
    }
    return std::nullopt;
}

CommandLine checkRestoreCommandLine(const CommandLine& parsed)
{
    if (parsed.apply.device.isEmpty() == parsed.apply.inventory.isEmpty())
        return refused(QCoreApplication::translate(
            "quillon-cli", "restore needs either --device DEVICE or --inventory FILE"));
    if (parsed.apply.inventory == QLatin1String("-"))
        return refused(QCoreApplication::translate(
            "quillon-cli", "restore reads its inventory from a file, not from '-'"));
    return parsed;
}

CommandLine parseHistoryCommandLine(const QStringList& arguments)
{
    CommandLine result;
    result.action = CommandLine::Action::History;
    QStringList positionals;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--help")) {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (argument == QLatin1String("--")) {
            positionals << arguments.mid(i + 1);
            break;
        }
        if (argument == QLatin1String("--json")) {
            result.history.json = true;
        } else if (argument == QLatin1String("--stored")) {
            result.history.stored = result.history.json = true;
        } else if (argument == QLatin1String("--device-number") ||
                   argument.startsWith(QLatin1String("--device-number="))) {
            const QString text = argument.contains(QLatin1Char('='))
                                     ? argument.section(QLatin1Char('='), 1)
                                     : (i + 1 < arguments.size() ? arguments.at(++i) : QString());
            const auto number = parseDeviceNumber(text);
            if (!number)
                return refused(QCoreApplication::translate(
                    "quillon-cli", "--device-number needs a number from 0 to 65535"));
            result.history.deviceNumber = *number;
        } else if (argument.startsWith(QLatin1String("--")) && argument != QLatin1String("--")) {
            return refused(
                QCoreApplication::translate("quillon-cli", "unknown option '%1' for history")
                    .arg(argument));
        } else {
            positionals << argument;
        }
    }
    if (positionals.size() != 1)
        return refused(
            QCoreApplication::translate("quillon-cli", "history needs exactly one DEVICE"));
    result.history.device = positionals.first();
    return result;
}

} // namespace cli
