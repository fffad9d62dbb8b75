// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/options.h"

#include "terminal/fleet_address.h"

#include <arpa/inet.h>
#include <charconv>
#include <functional>
#include <map>

namespace quillon::terminal
{

const char* const kUsage =
    "Usage: quillon-terminal [options]\n"
    "A simulated terminal device for rehearsals, demos and tests.\n"
    "\n"
    "  --listen HOST:PORT   serve TCP/IP on an IPv4 address (default 127.0.0.1:4370,\n"
    "                       port 0 picks a free port); an address outside\n"
    "                       127.0.0.0/8 gets a warning: others can reach it\n"
    "  --serial             serve a new pseudo-terminal instead\n"
    "  --link PATH          with --serial: make PATH a symlink to the pseudo-terminal\n"
    "  --device-number N    the device's own number, 0..65535 (default 1)\n"
    "  --os VALUE           the device's \"~OS\" option (absent by default)\n"
    "  --store FILE         keep the options in FILE across runs (Key=Value lines)\n"
    "  --set KEY=VALUE      preset an option (repeatable)\n"
    "  --set-file FILE      preset the options in FILE (Key=Value lines, as in a\n"
    "                       store file; repeatable): the way to preset a secret\n"
    "                       without putting it on a command line\n"
    "  --journal FILE|-     write one line per event to FILE or standard output\n"
    "                       (secret values read ***; FILE is created mode 0600)\n"
    "  --journal-max-mb N   start FILE afresh beyond N MiB, keeping the old one\n"
    "                       as FILE.1 (default 64)\n"
    "  --idle-timeout S     close a connection that completes no request for S\n"
    "                       seconds (default 30, 0 = never)\n"
    "  --fail-write KEY     answer 2004 to writes of KEY (repeatable)\n"
    "  --no-reply CMD       never answer command CMD (repeatable)\n"
    "  --refuse CMD         answer 2003 to command CMD and do nothing (repeatable)\n"
    "  --hang-up CMD        drop the connection when command CMD arrives, without\n"
    "                       an answer (repeatable)\n"
    "  --delay-ms N         wait N ms before each reply\n"
    "  --garbage            send noise bytes before each reply\n"
    "  --bad-crc N          damage the CRC of every N-th reply of a connection\n"
    "  --close-after N      drop a connection after its N-th request\n"
    "\n"
    "A fleet of simulated devices in one process:\n"
    "  --fleet N            serve N devices (1..65536) on consecutive loopback\n"
    "                       addresses from the --listen address on, same port;\n"
    "                       with --store, FILE is a directory of per-device files\n"
    "  --restart-ms N       after a restart (1004) a device drops its links and\n"
    "                       refuses new ones for N ms (default 2000 in a fleet,\n"
    "                       0 for one device)\n"
    "  --fail-write-on ADDR:KEY, --no-reply-on ADDR:CMD, --delay-ms-on ADDR:N,\n"
    "  --garbage-on ADDR, --bad-crc-on ADDR:N, --close-after-on ADDR:N,\n"
    "  --refuse-on ADDR:CMD, --hang-up-on ADDR:CMD,\n"
    "  --set-on ADDR:KEY=VALUE\n"
    "                       the same fault or preset for the device at ADDR only\n"
    "\n"
    "  --help, --version (-V)\n"
    "\n"
    "Prints one ready line (\"listening HOST:PORT\", \"listening HOST:PORT\n"
    "devices=N\" for a fleet, or \"serial PATH\") and serves until SIGINT or\n"
    "SIGTERM.\n";

namespace
{

// Parses as long long, wider than the int and unsigned its callers ask for, so the range check
// sees the true value: "-1" for an unsigned range starting at 1 is below min and refused instead
// of wrapping to a huge number.
template <typename Number>
std::optional<Number> parseNumber(const std::string& text, Number min, Number max)
{
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by ptr != end. It
    // accepts no leading blank or plus sign, and a number too large for long long sets ec.
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        return std::nullopt;
    return Number(value);
}

// Stores host and port only once both are valid. inet_pton takes dotted IPv4 addresses only, so a
// name such as "localhost" is refused, as is an empty host in ":4370".
bool parseListen(const std::string& text, TerminalOptions& options)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = text.substr(0, colon);
    in_addr probe{};
    if (::inet_pton(AF_INET, host.c_str(), &probe) != 1)
        return false;
    const auto port = parseNumber<int>(text.substr(colon + 1), 0, 65535);
    if (!port)
        return false;
    options.listenHost = host;
    options.listenPort = std::uint16_t(*port);
    return true;
}

// "ADDR:REST" of the per-device options: the address and the rest.
std::optional<std::pair<std::string, std::string>> splitDeviceAddress(const std::string& text)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::string host = text.substr(0, colon);
    in_addr probe{};
    if (::inet_pton(AF_INET, host.c_str(), &probe) != 1)
        return std::nullopt;
    return std::pair(host, text.substr(colon + 1));
}

// A command code added to one of the faults' sets.
bool addCommand(std::set<std::uint16_t>& commands, const std::string& text)
{
    const auto n = parseNumber<int>(text, 0, 65535);
    if (n)
        commands.insert(std::uint16_t(*n));
    return n.has_value();
}

// Splits at the first equals sign, so the value may contain more of them: "A=b=c" gives "A" and
// "b=c". An empty key is refused, while an empty value, as in "A=", is allowed.
std::optional<std::pair<std::string, std::string>> splitOption(const std::string& text)
{
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return std::nullopt;
    return std::pair(text.substr(0, equals), text.substr(equals + 1));
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    ParsedCommandLine parsed;
    TerminalOptions& o = parsed.options;
    FaultPlan& faults = o.device.faults;
    const auto fail = [&parsed](std::string message) {
        parsed.action = ParsedCommandLine::Action::Error;
        parsed.error = std::move(message);
        return parsed;
    };

    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> withValue{
        {"--listen", [&](const std::string& v) { return parseListen(v, o); }},
        {"--link",
         [&](const std::string& v) {
             o.linkPath = v;
             return !v.empty();
         }},
        {"--device-number",
         [&](const std::string& v) {
             const auto n = parseNumber<int>(v, 0, 65535);
             o.device.deviceNumber = std::uint16_t(n.value_or(0));
             return n.has_value();
         }},
        {"--os",
         [&](const std::string& v) {
             o.os = v;
             return true;
         }},
        {"--store",
         [&](const std::string& v) {
             o.storePath = v;
             return !v.empty();
         }},
        {"--set",
         [&](const std::string& v) {
             const auto option = splitOption(v);
             if (option)
                 o.presets.push_back(*option);
             return option.has_value();
         }},
        {"--set-file",
         [&](const std::string& v) {
             o.presetFiles.push_back(v);
             return !v.empty();
         }},
        {"--journal",
         [&](const std::string& v) {
             o.journalPath = v;
             return !v.empty();
         }},
        {"--journal-max-mb",
         [&](const std::string& v) {
             const auto n = parseNumber<int>(v, 1, 1 << 20);
             o.journalMaxBytes = std::uint64_t(n.value_or(1)) << 20;
             return n.has_value();
         }},
        {"--idle-timeout",
         [&](const std::string& v) {
             const auto n = parseNumber<int>(v, 0, 86400);
             o.idleTimeoutSeconds = n.value_or(0);
             return n.has_value();
         }},
        {"--fleet",
         [&](const std::string& v) {
             const auto n = parseNumber<unsigned>(v, 1, 65536);
             o.fleetSize = n.value_or(0);
             return n.has_value();
         }},
        {"--restart-ms",
         [&](const std::string& v) {
             const auto n = parseNumber<int>(v, 0, 600000);
             o.restartMs = n.value_or(0);
             return n.has_value();
         }},
        {"--garbage-on",
         [&](const std::string& v) {
             in_addr probe{};
             if (::inet_pton(AF_INET, v.c_str(), &probe) != 1)
                 return false;
             o.overrides[v].garbage = true;
             return true;
         }},
        {"--fail-write",
         [&](const std::string& v) {
             faults.failWriteKeys.insert(v);
             return !v.empty();
         }},
        {"--no-reply",
         [&](const std::string& v) {
             const auto n = parseNumber<int>(v, 0, 65535);
             if (n)
                 faults.noReplyCommands.insert(std::uint16_t(*n));
             return n.has_value();
         }},
        {"--refuse", [&](const std::string& v) { return addCommand(faults.refusedCommands, v); }},
        {"--hang-up", [&](const std::string& v) { return addCommand(faults.hangUpCommands, v); }},
        {"--delay-ms",
         [&](const std::string& v) {
             const auto n = parseNumber<int>(v, 0, 600000);
             faults.delayMs = n.value_or(0);
             return n.has_value();
         }},
        {"--bad-crc",
         [&](const std::string& v) {
             const auto n = parseNumber<unsigned>(v, 1, 1000000);
             faults.badCrcEvery = n.value_or(0);
             return n.has_value();
         }},
        {"--close-after",
         [&](const std::string& v) {
             const auto n = parseNumber<unsigned>(v, 1, 1000000);
             faults.closeAfter = n.value_or(0);
             return n.has_value();
         }},
    };

    // The per-device forms: "ADDR:VALUE", VALUE read as by the common form.
    using DeviceSetter = std::function<bool(DeviceOverrides&, const std::string&)>;
    const std::map<std::string, DeviceSetter> perDevice{
        {"--fail-write-on",
         [](DeviceOverrides& d, const std::string& v) {
             d.failWriteKeys.insert(v);
             return !v.empty();
         }},
        {"--no-reply-on",
         [](DeviceOverrides& d, const std::string& v) {
             const auto n = parseNumber<int>(v, 0, 65535);
             if (n)
                 d.noReplyCommands.insert(std::uint16_t(*n));
             return n.has_value();
         }},
        {"--refuse-on",
         [](DeviceOverrides& d, const std::string& v) { return addCommand(d.refusedCommands, v); }},
        {"--hang-up-on",
         [](DeviceOverrides& d, const std::string& v) { return addCommand(d.hangUpCommands, v); }},
        {"--delay-ms-on",
         [](DeviceOverrides& d, const std::string& v) {
             d.delayMs = parseNumber<int>(v, 0, 600000);
             return d.delayMs.has_value();
         }},
        {"--bad-crc-on",
         [](DeviceOverrides& d, const std::string& v) {
             d.badCrcEvery = parseNumber<unsigned>(v, 1, 1000000);
             return d.badCrcEvery.has_value();
         }},
        {"--close-after-on",
         [](DeviceOverrides& d, const std::string& v) {
             d.closeAfter = parseNumber<unsigned>(v, 1, 1000000);
             return d.closeAfter.has_value();
         }},
        {"--set-on",
         [](DeviceOverrides& d, const std::string& v) {
             const auto option = splitOption(v);
             if (option)
                 d.presets.push_back(*option);
             return option.has_value();
         }},
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name == "--help" && !value)
            parsed.action = ParsedCommandLine::Action::Help;
        else if ((name == "--version" || name == "-V") && !value)
            parsed.action = ParsedCommandLine::Action::Version;
        else if (name == "--serial" && !value)
            o.serial = true;
        else if (name == "--garbage" && !value)
            faults.garbage = true;
        else if (withValue.count(name) != 0 || perDevice.count(name) != 0) {
            if (!value) {
                if (i + 1 == arguments.size())
                    return fail("option " + name + " needs a value");
                value = arguments[++i];
            }
            bool ok = false;
            if (const auto setter = withValue.find(name); setter != withValue.end()) {
                ok = setter->second(*value);
            } else {
                const auto split = splitDeviceAddress(*value);
                ok = split && perDevice.at(name)(o.overrides[split->first], split->second);
            }
            if (!ok)
                return fail("bad value for " + name + ": " + *value);
        } else {
            return fail("unknown option: " + arguments[i]);
        }
    }
    if (!o.linkPath.empty() && !o.serial)
        return fail("--link needs --serial");
    if (o.fleetSize != 0 && o.serial)
        return fail("--fleet needs TCP/IP, not --serial");
    if (o.fleetSize != 0 && !fleetAddressesAreLoopback(o.listenHost, o.fleetSize))
        return fail("--fleet needs " + std::to_string(o.fleetSize) +
                    " consecutive loopback addresses from " + o.listenHost);
    for (const auto& [host, ignored] : o.overrides)
        if (!fleetIndexOf(o.listenHost, o.fleetSize ? o.fleetSize : 1, host))
            return fail("no device of this terminal listens on " + host);
    return parsed;
}

} // namespace quillon::terminal
