// SPDX-License-Identifier: LGPL-2.1-or-later
#include "libcommpro/link.h"

#include <optional>

namespace commpro
{

Link::Link(std::unique_ptr<Line> line, std::uint16_t device)
    : line_(std::move(line)), device_(device)
{
}

std::uint16_t Link::takeSequence()
{
    const std::uint16_t sequence = nextSequence_;
    nextSequence_ = nextSequence_ == 0xFFFF ? 1 : std::uint16_t(nextSequence_ + 1);
    return sequence;
}

RequestOutcome Link::request(std::uint16_t code, std::span<const std::uint8_t> payload,
                             Deadline deadline)
{
    if (lost_ || !line_)
        return {RequestOutcome::Kind::Lost};

    Frame frame;
    frame.kind = FrameKind::Request;
    frame.device = device_;
    frame.sequence = takeSequence();
    frame.code = code;
    frame.payload.assign(payload.begin(), payload.end());
    const std::vector<std::uint8_t> wire = encodeFrame(frame);

    // A partly sent frame is harmless: the peer's decoder drops it when the
    // next frame's magic turns up inside its supposed payload.
    if (const IoStatus sent = line_->send(wire, deadline); sent != IoStatus::Done)
        return transferFailed(sent);

    const auto takeReply = [&]() -> std::optional<Frame> {
        while (auto reply = decoder_.next())
            if (reply->sequence == frame.sequence && reply->device == frame.device)
                return reply;
        return std::nullopt;
    };

    bool looked = false;
    for (;;) {
        if (auto reply = takeReply())
            return {RequestOutcome::Kind::Reply, reply->code, std::move(reply->payload)};
        // A zero time-out still gets one look; after that the deadline rules,
        // so that a peer flooding the line cannot keep the call past it.
        if (looked && Clock::now() >= deadline)
            return {RequestOutcome::Kind::TimedOut};
        const ReceiveResult received = line_->receive(received_, deadline);
        looked = true;
        if (received.status != IoStatus::Done)
            return transferFailed(received.status);
        decoder_.feed(std::span(received_.data(), received.count));
    }
}

RequestOutcome Link::transferFailed(IoStatus status)
{
    if (status == IoStatus::TimedOut)
        return {RequestOutcome::Kind::TimedOut};
    lost_ = true;
    return {RequestOutcome::Kind::Lost};
}

} // namespace commpro
