/* SPDX-License-Identifier: GPL-3.0-or-later */
// The frame checksum (CRC-16/CCITT-FALSE) worked bit by bit, as its definition
// reads: what the codec's table-driven CRC is checked against in the tests and
// measured against in the benchmarks.
#pragma once

#include <cstdint>
#include <span>

namespace quillon::testing
{

inline std::uint16_t crcByDefinition(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : bytes) {
        crc ^= std::uint16_t(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
    }
    return crc;
}

} // namespace quillon::testing
