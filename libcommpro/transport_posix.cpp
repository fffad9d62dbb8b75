// SPDX-License-Identifier: LGPL-2.1-or-later
#include "libcommpro/transport.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace commpro
{

// Turns polling and partial writes into waits and sends that end with the caller's deadline.
// writeAll tries to write first and turns to waitForIo only when the descriptor takes nothing;
// waitForIo puts the result of waitForEvents in the terms of a transfer. The deadline is a point
// in time, so retries after signals or partial writes share one time budget instead of each
// starting a new one.
WaitResult waitForEvents(int fd, short events, Deadline deadline, short* revents)
{
    for (;;) {
        // ppoll takes the time left to the nanosecond, so the wait ends at the
        // deadline rather than at the next whole millisecond after it.
        const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
        const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>((left - seconds) / std::chrono::nanoseconds(1))};
        pollfd entry{fd, events, 0};
        const int ready = ::ppoll(&entry, 1, &timeout, nullptr);
        if (ready > 0) {
            if (revents)
                *revents = entry.revents;
            // A hang-up or error still counts as Ready, so the caller's next read or write, or its
            // look at revents, finds the cause. Only a descriptor that is not open fails here.
            return (entry.revents & POLLNVAL) ? WaitResult::Failed : WaitResult::Ready;
        }
        if (ready < 0 && errno != EINTR)
            return WaitResult::Failed;
        if (ready == 0 || Clock::now() >= deadline)
            return WaitResult::TimedOut;
    }
}

IoStatus waitForIo(int fd, short events, Deadline deadline, short* revents)
{
    switch (waitForEvents(fd, events, deadline, revents)) {
    case WaitResult::Ready:
        return IoStatus::Done;
    case WaitResult::TimedOut:
        return IoStatus::TimedOut;
    case WaitResult::Failed:
        break;
    }
    return IoStatus::Failed;
}

IoStatus writeAll(int fd, std::span<const std::uint8_t> bytes, Deadline deadline,
                  WriteSome writeSome)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = writeSome(fd, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A serial line that takes nothing for now reports 0 rather than EAGAIN.
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            const IoStatus writable = waitForIo(fd, POLLOUT, deadline);
            // Bytes written before this point stay written, and the status does not tell how many
            // went out.
            if (writable != IoStatus::Done)
                return writable;
            continue;
        }
        return IoStatus::Failed;
    }
    return IoStatus::Done;
}

} // namespace commpro
