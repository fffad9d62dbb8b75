#include "libcommpro/transport.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace commpro
{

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

} // namespace commpro
