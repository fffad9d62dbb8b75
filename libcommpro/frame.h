/* SPDX-License-Identifier: LGPL-2.1-or-later */
// Frame codec shared by the device library and the simulated terminal.
//
// Both ends of a link use the same frame layout, so the checks and the
// resynchronisation rules live here once. The decoder takes arbitrary bytes
// and never trusts them: it is the first thing a fuzzer should be pointed at.
#pragma once

#include "libcommpro/commpro.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace commpro
{

inline constexpr std::uint8_t kMagic0 = 0xA5;
inline constexpr std::uint8_t kMagic1 = 0x5A;
inline constexpr std::uint8_t kFrameVersion = 1;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kCrcSize = 2;
// The message size the C interface states for its callers.
inline constexpr std::size_t kMaxPayload = COMMPRO_MAX_PAYLOAD;
inline constexpr std::size_t kMaxFrameSize = kHeaderSize + kMaxPayload + kCrcSize;

enum class FrameKind : std::uint8_t { Request = 1, Reply = 2 };

struct Frame {
    FrameKind kind = FrameKind::Request;
    std::uint16_t device = 0;
    std::uint16_t sequence = 0;
    std::uint16_t code = 0; // command in a request, status in a reply
    std::vector<std::uint8_t> payload;

    bool operator==(const Frame&) const = default;
};

// CRC-16/CCITT-FALSE: poly 0x1021, init 0xFFFF, no reflection, no final xor.
std::uint16_t crc16CcittFalse(std::span<const std::uint8_t> bytes);

using FrameChecksum = std::uint16_t (*)(std::span<const std::uint8_t>);

// Returns the wire bytes of `frame`, or an empty vector when its payload is
// over kMaxPayload (such a frame must never reach the wire).
std::vector<std::uint8_t> encodeFrame(const Frame& frame);

// Turns a byte stream into frames of one accepted kind. Bytes of an incomplete
// frame stay buffered until more arrive; a candidate that fails a check loses
// only its first byte and the scan goes on from the byte after it, so a real
// frame hidden behind noise or a damaged frame is still found.
class FrameDecoder
{
  public:
    // `checksum` is replaceable only so that a benchmark can compare CRC
    // implementations under the real scan; everything else uses the default.
    explicit FrameDecoder(FrameKind accepted, FrameChecksum checksum = crc16CcittFalse)
        : accepted_(accepted), checksum_(checksum)
    {
    }

    void feed(std::span<const std::uint8_t> bytes);
    // The next complete, valid frame, or nothing until more bytes are fed.
    std::optional<Frame> next();

    std::size_t buffered() const { return buffer_.size() - start_; }
    void clear();

  private:
    enum class Candidate { Valid, Invalid, Incomplete };
    Candidate examine(std::size_t at) const;
    void skipToMagic();
    void compact();

    FrameKind accepted_;
    FrameChecksum checksum_;
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0; // consumed prefix, dropped lazily to avoid O(n^2) shifting
};

} // namespace commpro
