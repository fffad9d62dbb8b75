#include "terminal/options.h"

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
    "                       port 0 picks a free port)\n"
    "  --serial             serve a new pseudo-terminal instead\n"
    "  --link PATH          with --serial: make PATH a symlink to the pseudo-terminal\n"
    "  --device-number N    the device's own number, 0..65535 (default 1)\n"
    "  --os VALUE           the device's \"~OS\" option (absent by default)\n"
    "  --store FILE         keep the options in FILE across runs (Key=Value lines)\n"
    "  --set KEY=VALUE      preset an option (repeatable)\n"
    "  --journal FILE|-     write one line per event to FILE or standard output\n"
    "  --fail-write KEY     answer 2004 to writes of KEY (repeatable)\n"
    "  --no-reply CMD       never answer command CMD (repeatable)\n"
    "  --delay-ms N         wait N ms before each reply\n"
    "  --garbage            send noise bytes before each reply\n"
    "  --bad-crc N          damage the CRC of every N-th reply of a connection\n"
    "  --close-after N      drop a connection after its N-th request\n"
    "  --help, --version\n"
    "\n"
    "Prints one ready line (\"listening HOST:PORT\" or \"serial PATH\") and serves\n"
    "until SIGINT or SIGTERM.\n";

namespace
{

template <typename Number>
std::optional<Number> parseNumber(const std::string& text, Number min, Number max)
{
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        return std::nullopt;
    return Number(value);
}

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
             const auto equals = v.find('=');
             if (equals == std::string::npos || equals == 0)
                 return false;
             o.presets.emplace_back(v.substr(0, equals), v.substr(equals + 1));
             return true;
         }},
        {"--journal",
         [&](const std::string& v) {
             o.journalPath = v;
             return !v.empty();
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
        else if (name == "--version" && !value)
            parsed.action = ParsedCommandLine::Action::Version;
        else if (name == "--serial" && !value)
            o.serial = true;
        else if (name == "--garbage" && !value)
            faults.garbage = true;
        else if (const auto setter = withValue.find(name); setter != withValue.end()) {
            if (!value) {
                if (i + 1 == arguments.size())
                    return fail("option " + name + " needs a value");
                value = arguments[++i];
            }
            if (!setter->second(*value))
                return fail("bad value for " + name + ": " + *value);
        } else {
            return fail("unknown option: " + arguments[i]);
        }
    }
    if (!o.linkPath.empty() && !o.serial)
        return fail("--link needs --serial");
    return parsed;
}

} // namespace quillon::terminal
