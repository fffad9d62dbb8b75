/* SPDX-License-Identifier: LGPL-2.1-or-later */
// One open link: its transport, its frame decoder, its sequence numbers and
// the lock that serialises calls on it. Frames, matching and time-outs are
// handled here once for every transport.
#pragma once

#include "libcommpro/frame.h"
#include "libcommpro/transport.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace commpro
{

struct RequestOutcome {
    enum class Kind { Reply, TimedOut, Lost } kind = Kind::Lost;
    std::uint16_t status = 0;
    std::vector<std::uint8_t> payload;
};

class Link
{
  public:
    Link(std::unique_ptr<Line> line, std::uint16_t device);
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Held by every call on the link; a timed mutex so that waiting for it
    // counts against the caller's time-out.
    std::timed_mutex& mutex() { return mutex_; }

    // The caller holds mutex(). Sends one request and waits until its reply
    // (same sequence and device number) arrives or the deadline passes.
    // Frames meant for earlier requests are dropped on the way.
    RequestOutcome request(std::uint16_t code, std::span<const std::uint8_t> payload,
                           Deadline deadline);

    // The caller holds mutex().
    bool lost() const { return lost_; }
    bool closed() const { return !line_; }
    void shutdown() { line_.reset(); }

  private:
    std::uint16_t takeSequence();
    // The outcome of a request whose send or receive ended with `status`
    // (not Done); a line that closed or failed is lost for good.
    RequestOutcome transferFailed(IoStatus status);

    std::timed_mutex mutex_;
    std::unique_ptr<Line> line_;
    std::uint16_t device_;
    std::uint16_t nextSequence_ = 1;
    bool lost_ = false;
    FrameDecoder decoder_{FrameKind::Reply};
    // Kept with the link rather than on the stack: a fresh 4 KiB buffer per
    // call would be cleared on every call for the few bytes of a reply.
    std::array<std::uint8_t, 4096> received_;
};

} // namespace commpro
