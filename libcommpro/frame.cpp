// SPDX-License-Identifier: LGPL-2.1-or-later
#include "libcommpro/frame.h"

#include <algorithm>
#include <array>

namespace commpro
{
namespace
{

// Converts between frames and their bytes on the line, with 16-bit fields low byte first and a CRC
// at the end. Encoding is one stateless call. Decoding works on a stream: feed appends whatever
// arrived, and next scans from start_ for a complete frame, stepping over bytes that cannot begin
// one. One feed may complete several frames, so next is called until it returns nothing.
std::uint16_t readLe16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

void appendLe16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t(value >> 8));
}

// One table lookup per byte instead of eight shifts: the decoder checks the
// CRC of every candidate frame, so a stream of false headers costs a CRC each.
constexpr std::array<std::uint16_t, 256> makeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // The byte enters at the top because this CRC shifts left. For byte 1, seven shifts give
        // 0x8000 and the eighth carries the bit out, leaving 0x1021.
        std::uint16_t crc = std::uint16_t(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = makeCrcTable();

} // namespace

std::uint16_t crc16CcittFalse(std::span<const std::uint8_t> bytes)
{
    // Kept in a full register; only the low 16 bits matter.
    std::uint32_t crc = 0xFFFF;
    for (std::uint8_t byte : bytes)
        crc = (crc << 8) ^ kCrcTable[((crc >> 8) ^ byte) & 0xFF];
    return std::uint16_t(crc);
}

std::vector<std::uint8_t> encodeFrame(const Frame& frame)
{
    // An oversized payload yields an empty vector, which a caller has to tell apart from a frame.
    if (frame.payload.size() > kMaxPayload)
        return {};
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + frame.payload.size() + kCrcSize);
    out.push_back(kMagic0);
    out.push_back(kMagic1);
    out.push_back(kFrameVersion);
    out.push_back(std::uint8_t(frame.kind));
    appendLe16(out, frame.device);
    appendLe16(out, frame.sequence);
    appendLe16(out, frame.code);
    appendLe16(out, std::uint16_t(frame.payload.size()));
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    // The CRC is computed before its own bytes are appended, so it covers exactly the header and
    // payload.
    appendLe16(out, crc16CcittFalse(out));
    return out;
}

void FrameDecoder::feed(std::span<const std::uint8_t> bytes)
{
    // Consumed bytes are dropped here and not after each frame, so several frames from one chunk
    // cost a single move.
    compact();
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void FrameDecoder::clear()
{
    buffer_.clear();
    start_ = 0;
}

// Judges the bytes from `at` without consuming them; next decides how far to advance. `at` must
// not lie past the buffer's end.
FrameDecoder::Candidate FrameDecoder::examine(std::size_t at) const
{
    const std::size_t available = buffer_.size() - at;
    const std::uint8_t* p = buffer_.data() + at;
    // Each check is made as soon as its byte is there, so a bad header is
    // dropped at once instead of swallowing the bytes of the frames behind it.
    if (available >= 1 && p[0] != kMagic0)
        return Candidate::Invalid;
    if (available >= 2 && p[1] != kMagic1)
        return Candidate::Invalid;
    if (available >= 3 && p[2] != kFrameVersion)
        return Candidate::Invalid;
    if (available >= 4 && p[3] != std::uint8_t(accepted_))
        return Candidate::Invalid;
    if (available < kHeaderSize)
        return Candidate::Incomplete;
    const std::size_t length = readLe16(p + 10);
    // Refused before waiting for the body, or a false header could claim up to 65535 bytes and
    // hold back real frames until they arrived.
    if (length > kMaxPayload)
        return Candidate::Invalid;
    const std::size_t total = kHeaderSize + length + kCrcSize;
    if (available < total)
        return Candidate::Incomplete;
    const std::uint16_t crc = checksum_({p, kHeaderSize + length});
    return crc == readLe16(p + kHeaderSize + length) ? Candidate::Valid : Candidate::Invalid;
}

void FrameDecoder::skipToMagic()
{
    const auto begin = buffer_.begin() + std::ptrdiff_t(start_);
    const auto found = std::find(begin, buffer_.end(), kMagic0);
    start_ = std::size_t(found - buffer_.begin());
}

void FrameDecoder::compact()
{
    if (start_ == 0)
        return;
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(start_));
    start_ = 0;
}

std::optional<Frame> FrameDecoder::next()
{
    for (;;) {
        skipToMagic();
        // No byte left can start a frame, so the whole buffer is dropped.
        if (start_ >= buffer_.size()) {
            clear();
            return std::nullopt;
        }
        switch (examine(start_)) {
        // start_ stays on the candidate, which is examined again from its first byte once more
        // input is fed.
        case Candidate::Incomplete:
            return std::nullopt;
        case Candidate::Invalid:
            // Only one byte is skipped, not the claimed length, because a real frame may begin
            // inside the false one.
            ++start_;
            continue;
        case Candidate::Valid:
            break;
        }
        const std::uint8_t* p = buffer_.data() + start_;
        const std::size_t length = readLe16(p + 10);
        Frame frame;
        frame.kind = FrameKind(p[3]);
        frame.device = readLe16(p + 4);
        frame.sequence = readLe16(p + 6);
        frame.code = readLe16(p + 8);
        // The payload is copied, so the frame stays valid when a later feed moves the buffer.
        frame.payload.assign(p + kHeaderSize, p + kHeaderSize + length);
        start_ += kHeaderSize + length + kCrcSize;
        return frame;
    }
}

} // namespace commpro
