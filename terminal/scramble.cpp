// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/scramble.h"

#include <vector>

namespace quillon::terminal
{
namespace
{

// Converts option values between plain text and a hex form in which each byte is XORed with the
// encoded byte before it, the first byte being the key. Decoding needs no separate key, since the
// text carries it. Digits of either case are read, upper case is written.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> unscrambleValue(std::string_view hex)
{
    if (hex.size() < 2 || hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(std::uint8_t(high << 4 | low));
    }
    std::string value;
    // Starts at 1 because byte 0 is only the key: "105113" gives 0x51 ^ 0x10 = 'A' and 0x13 ^ 0x51
    // = 'B'. A lone key byte decodes to an empty value.
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const char c = char(bytes[i] ^ bytes[i - 1]);
        // A zero byte would cut the value short on every later read.
        if (c == '\0')
            return std::nullopt;
        value.push_back(c);
    }
    return value;
}

std::string scrambleValue(std::string_view value, std::uint8_t key)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    std::uint8_t previous = key;
    const auto append = [&hex](std::uint8_t byte) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    };
    append(key);
    for (char c : value) {
        // Chains on the encoded byte, not the plain one, as decoding expects.
        previous = std::uint8_t(std::uint8_t(c) ^ previous);
        append(previous);
    }
    return hex;
}

bool expectsScrambledValues(const std::optional<std::string>& os)
{
    return !os || os->empty() || *os == "NONE";
}

} // namespace quillon::terminal
