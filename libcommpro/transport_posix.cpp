#include "libcommpro/transport.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace commpro {

WaitResult waitForEvents(int fd, short events, Deadline deadline)
{
    // poll() takes an int of milliseconds; very long time-outs wait in slices.
    constexpr long long kLongestSliceMs = 1'000'000;
    for (;;) {
        // Rounded up so the wait never ends a little before the deadline and
        // turns into a busy loop of zero-length polls.
        const long long leftMs =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int sliceMs = int(leftMs <= 0 ? 0 : std::min(leftMs, kLongestSliceMs));
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, sliceMs);
        if (ready > 0)
            return (entry.revents & POLLNVAL) ? WaitResult::Failed : WaitResult::Ready;
        if (ready < 0) {
            if (errno != EINTR)
                return WaitResult::Failed;
            continue;
        }
        if (leftMs <= kLongestSliceMs || Clock::now() >= deadline)
            return WaitResult::TimedOut;
    }
}

} // namespace commpro
