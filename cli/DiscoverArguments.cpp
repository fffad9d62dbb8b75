// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DeviceAddress.h"
#include "cli/DiscoverRequest.h"

#include "discovery/DiscoveryTargets.h"

#include <QCoreApplication>
#include <optional>

using namespace quillon::link;

namespace cli
{

namespace
{

// Turns the words after "discover" into a checked request, or into an error message at the first
// word that does not fit. One pass sorts the words into targets and options, which may be mixed in
// any order; small helpers fetch an option's value and check its range. Once all words are read,
// the targets are parsed as a trial and their address count is held against the limit, which is
// why that check comes last: the limit option may follow the targets.
std::optional<std::uint64_t> wholeNumber(const QString& text, std::uint64_t low, std::uint64_t high)
{
    // Twelve digits at most stay far below the 64-bit limit, so the conversion further down cannot
    // overflow.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    // Only ASCII digits pass, so "+5", "-1" and " 5" are refused, while "0080" is read as 80.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const std::uint64_t value = text.toULongLong();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// The request inside keeps its defaults: whatever was read before the failure is dropped.
DiscoverParse failure(const QString& message)
{
    DiscoverParse parse;
    parse.error = message;
    return parse;
}

// "9600,57600": standard rates, the order kept, each once.
std::optional<QList<std::int32_t>> baudList(const QString& text)
{
    QList<std::int32_t> rates;
    for (const QString& item : text.split(QLatin1Char(','))) {
        // The device parser knows the standard rates; a dummy line carries it.
        const DeviceParse parsed = parseDevice(QStringLiteral("com1:") + item);
        // split() keeps empty parts, so "9600," gives "9600" and an empty item, and the whole list
        // is refused rather than shortened.
        if (item.isEmpty() || !parsed.address)
            return std::nullopt;
        if (!rates.contains(parsed.address->baud))
            rates << parsed.address->baud;
    }
    return rates;
}

} // namespace

DiscoverParse parseDiscoverArguments(const QStringList& arguments)
{
    DiscoverParse parse;
    DiscoverRequest& request = parse.request;
    bool csvGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--"))) {
            request.targets << argument;
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const auto value = [&]() -> std::optional<QString> {
            if (equals >= 0)
                return argument.mid(equals + 1);
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        const auto number = [&](std::uint64_t low, std::uint64_t high) {
            const auto text = value();
            return text ? wholeNumber(*text, low, high) : std::nullopt;
        };

        if (name == QLatin1String("--json")) {
            if (equals >= 0)
                return failure(QCoreApplication::translate("quillon-cli", "--json takes no value"));
            request.json = true;
        } else if (name == QLatin1String("--port")) {
            const auto port = number(1, 65535);
            if (!port)
                return failure(QCoreApplication::translate(
                    "quillon-cli", "--port needs a TCP port from 1 to 65535"));
            request.port = std::uint16_t(*port);
        } else if (name == QLatin1String("--device-number")) {
            const auto deviceNumber = number(0, 65535);
            if (!deviceNumber)
                return failure(QCoreApplication::translate(
                    "quillon-cli", "--device-number needs a number from 0 to 65535"));
            request.deviceNumber = std::uint16_t(*deviceNumber);
        } else if (name == QLatin1String("--jobs")) {
            const auto jobs = number(1, 100000);
            if (!jobs)
                return failure(QCoreApplication::translate(
                    "quillon-cli", "--jobs needs a whole number from 1 to 100000"));
            request.jobs = int(*jobs);
        } else if (name == QLatin1String("--timeout-ms")) {
            const auto timeout = number(1, LongestDiscoverTimeoutMs);
            if (!timeout)
                return failure(
                    QCoreApplication::translate("quillon-cli",
                                                "--timeout-ms needs a number of milliseconds from "
                                                "1 to %1")
                        .arg(LongestDiscoverTimeoutMs));
            request.timeoutMs = int(*timeout);
        } else if (name == QLatin1String("--max-addresses")) {
            const auto most = number(1, std::uint64_t(1) << 32);
            if (!most)
                return failure(QCoreApplication::translate(
                    "quillon-cli", "--max-addresses needs a whole number from 1 to "
                                   "4294967296"));
            request.maxAddresses = *most;
        } else if (name == QLatin1String("--csv")) {
            const auto file = value();
            if (!file || file->isEmpty())
                return failure(
                    QCoreApplication::translate("quillon-cli", "--csv needs a file name"));
            if (csvGiven)
                return failure(QCoreApplication::translate("quillon-cli", "--csv given twice"));
            csvGiven = true;
            request.csv = *file;
        } else if (name == QLatin1String("--baud")) {
            const auto text = value();
            const auto rates = text ? baudList(*text) : std::nullopt;
            if (!rates)
                return failure(QCoreApplication::translate(
                    "quillon-cli", "--baud needs standard rates from 1200 to 921600, "
                                   "separated by commas"));
            for (const std::int32_t rate : *rates)
                if (!request.baudRates.contains(rate))
                    request.baudRates << rate;
        } else {
            return failure(
                QCoreApplication::translate("quillon-cli", "unknown option '%1' for discover")
                    .arg(name));
        }
    }
    if (request.targets.isEmpty())
        return failure(
            QCoreApplication::translate("quillon-cli", "discover needs at least one TARGET"));
    const auto targets = parseDiscoveryTargets(request.targets);
    if (!targets)
        return failure(targets.problem());
    const std::uint64_t count = targets->addressCount();
    if (count > request.maxAddresses)
        return failure(QCoreApplication::translate(
                           "quillon-cli", "the targets hold %1 addresses, more than %2: give "
                                          "--max-addresses %1 to search them all")
                           .arg(count)
                           .arg(request.maxAddresses));
    return parse;
}

} // namespace cli
