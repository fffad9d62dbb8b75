// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HurryWatch.h"

#include "cli/Interruption.h"

#include <chrono>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace cli
{

HurryWatch::HurryWatch(std::function<void()> endRun) : endRun_(std::move(endRun))
{
    if (interruptionNotices() < 0 || ::pipe2(over_, O_CLOEXEC) != 0)
        return; // no way to be told: a third request still ends the program
    thread_ = std::thread([this] { watch(); });
}

HurryWatch::~HurryWatch()
{
    runOver();
    if (thread_.joinable())
        thread_.join();
    for (const int fd : over_)
        if (fd >= 0)
            ::close(fd);
}

void HurryWatch::runOver()
{
    {
        const std::lock_guard lock(ending_);
        finished_ = true;
    }
    if (over_[1] < 0)
        return;
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(over_[1], &byte, 1);
}

void HurryWatch::watch()
{
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> deadline;
    while (true) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) {
                // Held until the program ends, so the run's own end cannot
                // report the same devices again.
                ending_.lock();
                if (finished_) {
                    ending_.unlock();
                    return;
                }
                return endRun_();
            }
            timeoutMs = static_cast<int>(left.count());
        }
        pollfd fds[2] = {{over_[0], POLLIN, 0}, {interruptionNotices(), POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) < 0)
            continue; // a signal: looked at again
        if (fds[0].revents != 0)
            return;
        if (fds[1].revents != 0) {
            char bytes[16];
            while (::read(fds[1].fd, bytes, sizeof bytes) > 0) {
            }
            if (hurried() && !deadline)
                deadline = Clock::now() + std::chrono::milliseconds(HurryBoundMs);
        }
    }
}

} // namespace cli
