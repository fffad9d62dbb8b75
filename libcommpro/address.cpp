// SPDX-License-Identifier: LGPL-2.1-or-later
#include "libcommpro/address.h"

#include <cstdlib>

namespace commpro
{
namespace
{

// Works on ASCII letters alone and ignores the locale, so a byte outside A to Z comes back
// unchanged.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Unequal lengths end the comparison here, which keeps b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits only, at least one; leading zeros skipped before the value is
// built so that "000000000001" cannot overflow. Values over `max`: nothing.
std::optional<int> parseBoundedDecimal(std::string_view digits, int max)
{
    if (digits.empty())
        return std::nullopt;
    // Leading zeros leave this at 0, so "0192" goes 0, 1, 19, 192.
    int value = 0;
    for (char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, not once at the end: value is at most `max` before the next
        // multiplication, so with the small limits used here (255 and 256) no length of input can
        // overflow an int.
        if (value > max)
            return std::nullopt;
    }
    return value;
}

} // namespace

// The whole name has to match, so a module given with a folder in front yields nothing and
// openLink() refuses it with EINVAL.
std::optional<TransportKind> transportForModule(std::string_view module)
{
    if (equalsIgnoringCase(module, "comms.dll"))
        return TransportKind::Tcp;
    if (equalsIgnoringCase(module, "rscomm.dll"))
        return TransportKind::Serial;
    return std::nullopt;
}

std::optional<std::uint32_t> parseIpv4Address(std::string_view text)
{
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t')
            compact.push_back(c);

    std::uint32_t address = 0;
    std::string_view rest = compact;
    for (int group = 0; group < 4; ++group) {
        const std::size_t dot = rest.find('.');
        const bool last = group == 3;
        // The first three groups need a dot after them and the fourth must have none: "1.2.3"
        // fails at its third group, "1.2.3.4.5" at its fourth.
        if (last != (dot == std::string_view::npos))
            return std::nullopt;
        // In the last group `dot` is npos, so substr() takes all that is left. An empty group, as
        // in "1..2.3", is refused by the parser.
        const auto value = parseBoundedDecimal(rest.substr(0, dot), 255);
        if (!value)
            return std::nullopt;
        address = (address << 8) | std::uint32_t(*value);
        if (!last)
            rest.remove_prefix(dot + 1);
    }
    return address;
}

std::optional<int> parseComPort(std::string_view text)
{
    constexpr std::string_view devicePrefix = "\\\\.\\";
    if (text.starts_with(devicePrefix))
        text.remove_prefix(devicePrefix.size());
    // Four characters are the least that leave a digit after "com".
    if (text.size() < 4 || !equalsIgnoringCase(text.substr(0, 3), "com"))
        return std::nullopt;
    const auto port = parseBoundedDecimal(text.substr(3), 256);
    // The parser bounds only the top, so "COM0" gets this far and is refused here.
    if (!port || *port < 1)
        return std::nullopt;
    return port;
}

std::string serialDevicePath(int port)
{
    const std::string variable = "COMMPRO_COM" + std::to_string(port);
    // The text is copied into the returned string, so the result does not depend on the
    // environment staying unchanged afterwards.
    if (const char* path = std::getenv(variable.c_str()); path && *path)
        return path;
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::optional<std::string> serialDeviceOf(std::string_view address)
{
    // A path is taken as it is, without the COMn detour through the
    // environment, so that a program may open any line without changing
    // its process-wide environment (which other threads may be reading).
    if (address.starts_with('/'))
        return std::string(address);
    if (const auto port = parseComPort(address))
        return serialDevicePath(*port);
    return std::nullopt;
}

// The texts are literals that stay valid for the whole run; on nullptr KAVEL_STATUS_TEXT formats a
// text of its own.
const char* knownStatusText(int status)
{
    switch (status) {
    case 2000:
        return "success";
    case 2001:
        return "the device has no such option";
    case 2002:
        return "the device does not know the command";
    case 2003:
        return "the device refused the request";
    case 2004:
        return "the device could not store the option";
    case 3001:
        return "unknown or closed link handle";
    case 3002:
        return "no reply within the time-out";
    case 3003:
        return "the link was lost";
    case 3004:
        return "bad arguments";
    case 3005:
        return "the reply was larger than the buffer";
    default:
        return nullptr;
    }
}

// The B constants are termios codes that need not equal the rate, hence a table instead of a cast.
std::optional<speed_t> serialSpeed(std::int32_t baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 1800:
        return B1800;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 500000:
        return B500000;
    case 576000:
        return B576000;
    case 921600:
        return B921600;
    default:
        return std::nullopt;
    }
}

} // namespace commpro
