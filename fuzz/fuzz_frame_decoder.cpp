// SPDX-License-Identifier: GPL-3.0-or-later
// The stream decoder against arbitrary bytes: it must find the same frames
// however the stream is cut into reads, keep no more than one frame's worth
// of bytes, and yield only frames that survive encoding and decoding again.
//
// Input: byte 0 picks the accepted kind (bit 0) and seeds the chunk sizes;
// the rest is the stream.
#include "fuzz/fuzz_check.h"
#include "libcommpro/frame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace
{

using commpro::Frame;
using commpro::FrameDecoder;
using commpro::FrameKind;

void drain(FrameDecoder& decoder, std::vector<Frame>& frames)
{
    while (auto frame = decoder.next())
        frames.push_back(std::move(*frame));
    // Whatever stays is one incomplete candidate at most.
    FUZZ_CHECK(decoder.buffered() < commpro::kMaxFrameSize);
}

std::vector<Frame> decodeInChunks(FrameKind kind, std::span<const std::uint8_t> stream,
                                  std::uint32_t seed, std::size_t maxChunk)
{
    FrameDecoder decoder(kind);
    std::vector<Frame> frames;
    std::uint32_t state = seed | 1u;
    std::size_t at = 0;
    while (at < stream.size()) {
        // xorshift32: cheap, and the same cuts for the same input.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::size_t chunk = std::min<std::size_t>(1 + state % maxChunk, stream.size() - at);
        decoder.feed(stream.subspan(at, chunk));
        drain(decoder, frames);
        at += chunk;
    }
    return frames;
}

void checkReencodes(FrameKind kind, const Frame& frame)
{
    FUZZ_CHECK(frame.kind == kind);
    FUZZ_CHECK(frame.payload.size() <= commpro::kMaxPayload);
    const std::vector<std::uint8_t> bytes = commpro::encodeFrame(frame);
    FUZZ_CHECK(bytes.size() == commpro::kHeaderSize + frame.payload.size() + commpro::kCrcSize);
    FrameDecoder again(kind);
    again.feed(bytes);
    const auto decoded = again.next();
    FUZZ_CHECK(decoded.has_value());
    FUZZ_CHECK(*decoded == frame);
    FUZZ_CHECK(!again.next().has_value());
    FUZZ_CHECK(again.buffered() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const FrameKind kind = (data[0] & 1) ? FrameKind::Reply : FrameKind::Request;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    FrameDecoder whole(kind);
    whole.feed(stream);
    std::vector<Frame> frames;
    drain(whole, frames);

    for (const Frame& frame : frames)
        checkReencodes(kind, frame);

    FUZZ_CHECK(decodeInChunks(kind, stream, data[0], 1) == frames);
    FUZZ_CHECK(decodeInChunks(kind, stream, 0x9E3779B9u * (data[0] + 1u), 64) == frames);
    FUZZ_CHECK(decodeInChunks(kind, stream, 0x85EBCA6Bu * (data[0] + 1u), 1100) == frames);
    return 0;
}
