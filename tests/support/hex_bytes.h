/* SPDX-License-Identifier: GPL-3.0-or-later */
// Byte vectors written as hex text, the way the frame test vectors are given.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace quillon::testing
{

using Bytes = std::vector<std::uint8_t>;

// "7E 01 A0" -> {0x7E, 0x01, 0xA0}; bytes are separated by white space.
inline Bytes hex(const std::string& text)
{
    Bytes out;
    std::istringstream in(text);
    for (std::string byte; in >> byte;)
        out.push_back(std::uint8_t(std::stoi(byte, nullptr, 16)));
    return out;
}

} // namespace quillon::testing
