/* SPDX-License-Identifier: GPL-3.0-or-later */
// Values of hidden options ("~KEY") travel scrambled unless the device says
// otherwise: hex digits b0 b1 .. bn with value characters ci = bi XOR b(i-1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::terminal
{

// The plain value, or nothing when the hex text is malformed (odd count, fewer
// than two digits, a non-hex character) or decodes to a zero byte.
std::optional<std::string> unscrambleValue(std::string_view hex);

// What a tool sends for `value` with key byte `key` (upper-case hex).
std::string scrambleValue(std::string_view value, std::uint8_t key);

// Whether a device holding this "~OS" value (nothing = option missing) takes
// hidden values scrambled.
bool expectsScrambledValues(const std::optional<std::string>& os);

} // namespace quillon::terminal
