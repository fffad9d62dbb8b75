// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "cli/DeviceAddress.h"
#include "cli/HistoryCommandLine.h"

#include <QCoreApplication>

namespace cli
{

// Only the words translate; the commands, options and placeholders stay as
// they are typed.
const char* const Usage = QT_TRANSLATE_NOOP(
    "quillon-cli",
    "Usage:\n"
    "  quillon-cli read DEVICE [--device-number N] [--json] [--show-secrets]\n"
    "                  [--wait SECONDS]\n"
    "  quillon-cli apply --profile FILE|- (--device DEVICE | --inventory FILE|-)\n"
    "                    [--device-number N] [--check] [--diff] [--jobs N]\n"
    "                    [--report FILE] [--json] [--verify [SECONDS]]\n"
    "                    [--merge] [--wait SECONDS] [--history-keep N | --no-history]\n"
    "  quillon-cli history DEVICE [--device-number N] [--json | --stored]\n"
    "  quillon-cli restore (--device DEVICE | --inventory FILE) [--entry N]\n"
    "                    [--device-number N] [--check] [--diff] [--jobs N]\n"
    "                    [--report FILE] [--json] [--verify [SECONDS]]\n"
    "                    [--wait SECONDS] [--history-keep N | --no-history]\n"
    "  quillon-cli discover TARGET... [--port N] [--device-number N] [--jobs N]\n"
    "                    [--timeout-ms N] [--json] [--csv FILE] [--max-addresses N]\n"
    "                    [--baud RATE[,RATE...]]\n"
    "  quillon-cli keys [--json]\n"
    "  quillon-cli --help | --version | -V\n"
    "DEVICE is HOST[:PORT] (port 4370 by default), comN[:BAUD] or /dev/PATH[:BAUD]\n"
    "(baud 57600 by default). TARGET is an IPv4 address, a CIDR range (10.20.0.0/24),\n"
    "a range (10.20.0.10-10.20.0.60), serial (every serial port), comN or a device path.\n"
    "See quillon-cli(1).\n");

QString usageText()
{
    return QCoreApplication::translate("quillon-cli", Usage);
}

namespace
{

// One option of the form --name VALUE or --name=VALUE.
class Arguments
{
  public:
    explicit Arguments(QStringList arguments) : arguments_(std::move(arguments)) {}

    bool atEnd() const { return index_ >= arguments_.size(); }
    // Must only be called while atEnd() is false; the index is not checked here.
    QString next() { return arguments_.at(index_++); }
    // The next argument, when it exists and does not look like an option.
    std::optional<QString> peekValue() const
    {
        // A single "-" passes as a value, as do negative numbers; only a leading "--" marks an
        // option.
        if (atEnd() || arguments_.at(index_).startsWith(QLatin1String("--")))
            return std::nullopt;
        return arguments_.at(index_);
    }

  private:
    QStringList arguments_;
    qsizetype index_ = 0;
};

// Starts from a fresh CommandLine, so nothing parsed before the mistake reaches the caller.
CommandLine error(const QString& message)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = message;
    return result;
}

struct Option {
    QString name;
    // Unset for "--json" but set to an empty string for "--json=". That difference lets a flag
    // refuse the second form.
    std::optional<QString> inlineValue; // after "="
};

// Splits at the first "=" only, so a value may hold more of them: "--report=a=b" gives the name
// "--report" and the value "a=b".
Option splitOption(const QString& argument)
{
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {argument, std::nullopt};
    return {argument.left(equals), argument.mid(equals + 1)};
}

// Accepts 1 to limit inclusive. Text that is no number or overflows an int clears ok; "+5" would
// convert, so the sign is refused separately.
std::optional<int> positive(const QString& text, int limit)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > limit || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

CommandLine parseKeysCommandLine(const QStringList& arguments)
{
    CommandLine result;
    result.action = CommandLine::Action::Keys;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help")) {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (argument != QLatin1String("--json"))
            return error(QCoreApplication::translate("quillon-cli", "keys: unknown argument '%1'")
                             .arg(argument));
        result.keysJson = true;
    }
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return error(QCoreApplication::translate("quillon-cli", "no command given"));
    CommandLine result;
    const QString command = arguments.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        result.action = CommandLine::Action::Help;
        return result;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-V")) {
        result.action = CommandLine::Action::Version;
        return result;
    }
    if (command == QLatin1String("history"))
        return parseHistoryCommandLine(arguments.mid(1));
    if (command == QLatin1String("keys"))
        return parseKeysCommandLine(arguments.mid(1));
    if (command == QLatin1String("discover")) {
        const DiscoverParse discover = parseDiscoverArguments(arguments.mid(1));
        if (!discover.error.isEmpty())
            return error(discover.error);
        result.action = CommandLine::Action::Discover;
        result.discover = discover.request;
        return result;
    }
    const bool restoring = command == QLatin1String("restore");
    if (command != QLatin1String("read") && command != QLatin1String("apply") && !restoring)
        return error(
            QCoreApplication::translate("quillon-cli", "unknown command '%1'").arg(command));
    const bool reading = command == QLatin1String("read");
    result.action = reading     ? CommandLine::Action::Read
                    : restoring ? CommandLine::Action::Restore
                                : CommandLine::Action::Apply;

    Arguments rest(arguments.mid(1));
    QStringList positionals;
    // After "--" every word is an argument, so a device or file whose name
    // starts with "--" can still be given.
    bool optionsEnded = false;
    while (!rest.atEnd()) {
        const QString argument = rest.next();
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            positionals << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const Option option = splitOption(argument);
        const auto value = [&]() -> std::optional<QString> {
            if (option.inlineValue)
                return option.inlineValue;
            if (rest.atEnd())
                return std::nullopt;
            return rest.next();
        };
        const auto flag = [&](bool& target) {
            if (option.inlineValue)
                return false;
            target = true;
            return true;
        };
        const QString& name = option.name;

        if (name == QLatin1String("--help")) {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (name == QLatin1String("--device-number")) {
            const auto text = value();
            const auto number = text ? parseDeviceNumber(*text) : std::nullopt;
            if (!number)
                return error(QCoreApplication::translate(
                    "quillon-cli", "--device-number needs a number from 0 to 65535"));
            result.read.deviceNumber = result.apply.deviceNumber = *number;
            continue;
        }
        if (name == QLatin1String("--json")) {
            if (!flag(reading ? result.read.json : result.apply.json))
                return error(QCoreApplication::translate("quillon-cli", "--json takes no value"));
            continue;
        }
        if (name == QLatin1String("--wait")) {
            const auto text = value();
            const auto seconds = text ? positive(*text, 86400) : std::nullopt;
            if (!seconds)
                return error(QCoreApplication::translate(
                    "quillon-cli", "--wait needs a number of seconds from 1 to 86400"));
            result.read.waitSeconds = result.apply.waitSeconds = *seconds;
            continue;
        }
        if (reading) {
            if (name == QLatin1String("--show-secrets")) {
                if (!flag(result.read.showSecrets))
                    return error(QCoreApplication::translate("quillon-cli",
                                                             "--show-secrets takes no value"));
                continue;
            }
            return error(QCoreApplication::translate("quillon-cli", "unknown option '%1' for read")
                             .arg(name));
        }

        ApplyRequest& apply = result.apply;
        if (const auto taken = parseHistoryOption(name, value, restoring, apply)) {
            if (!taken->isEmpty())
                return error(*taken);
            continue;
        }
        if ((name == QLatin1String("--profile") && !restoring) ||
            name == QLatin1String("--device") || name == QLatin1String("--inventory") ||
            name == QLatin1String("--report")) {
            const auto text = value();
            if (!text || text->isEmpty())
                return error(
                    QCoreApplication::translate("quillon-cli", "%1 needs a value").arg(name));
            QString& target = name == QLatin1String("--profile")     ? apply.profile
                              : name == QLatin1String("--device")    ? apply.device
                              : name == QLatin1String("--inventory") ? apply.inventory
                                                                     : apply.report;
            if (!target.isEmpty())
                return error(
                    QCoreApplication::translate("quillon-cli", "%1 given twice").arg(name));
            target = *text;
        } else if (name == QLatin1String("--check")) {
            if (!flag(apply.check))
                return error(QCoreApplication::translate("quillon-cli", "--check takes no value"));
        } else if (name == QLatin1String("--no-history")) {
            if (!flag(apply.noHistory))
                return error(
                    QCoreApplication::translate("quillon-cli", "--no-history takes no value"));
        } else if (name == QLatin1String("--merge")) {
            if (!flag(apply.merge))
                return error(QCoreApplication::translate("quillon-cli", "--merge takes no value"));
        } else if (name == QLatin1String("--diff")) {
            if (!flag(apply.diff))
                return error(QCoreApplication::translate("quillon-cli", "--diff takes no value"));
        } else if (name == QLatin1String("--jobs")) {
            const auto text = value();
            const auto jobs = text ? positive(*text, MaxJobs) : std::nullopt;
            if (!jobs)
                return error(QCoreApplication::translate("quillon-cli",
                                                         "--jobs needs a whole number from 1 to %1")
                                 .arg(MaxJobs));
            apply.jobs = *jobs;
        } else if (name == QLatin1String("--verify")) {
            std::optional<QString> text = option.inlineValue;
            if (!text && rest.peekValue()) {
                // Only a number is the optional SECONDS; anything else is a
                // positional argument and reported as such below.
                if (positive(*rest.peekValue(), 86400))
                    text = rest.next();
            }
            apply.verifySeconds = DefaultVerifySeconds;
            if (text) {
                const auto seconds = positive(*text, 86400);
                if (!seconds)
                    return error(QCoreApplication::translate(
                        "quillon-cli", "--verify takes a number of seconds from 1 to 86400"));
                apply.verifySeconds = *seconds;
            }
        } else {
            return error(QCoreApplication::translate("quillon-cli", "unknown option '%1' for %2")
                             .arg(name, command));
        }
    }

    if (reading) {
        if (positionals.size() != 1)
            return error(
                QCoreApplication::translate("quillon-cli", "read needs exactly one DEVICE"));
        result.read.device = positionals.first();
        return result;
    }
    if (!positionals.isEmpty())
        return error(QCoreApplication::translate("quillon-cli", "unexpected argument '%1'")
                         .arg(positionals.first()));
    if (restoring)
        return checkRestoreCommandLine(result);
    if (result.apply.profile.isEmpty())
        return error(QCoreApplication::translate(
            "quillon-cli", "apply needs --profile FILE (or - for JSON on standard input)"));
    if (result.apply.device.isEmpty() == result.apply.inventory.isEmpty())
        return error(QCoreApplication::translate(
            "quillon-cli", "apply needs either --device DEVICE or --inventory FILE"));
    if (result.apply.profile == QLatin1String("-") && result.apply.inventory == QLatin1String("-"))
        return error(QCoreApplication::translate(
            "quillon-cli", "the profile and the inventory cannot both come from standard input"));
    return result;
}

} // namespace cli
