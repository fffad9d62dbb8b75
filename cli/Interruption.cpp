// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interruption.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace cli
{

namespace
{

std::atomic<bool> stopRequested{false};
std::atomic<bool> hurryRequested{false};
std::atomic<int> requests{0};
int noticePipe[2] = {-1, -1};

void say(const char* text, std::size_t length)
{
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, text, length);
}

template <std::size_t N> void say(const char (&text)[N])
{
    say(text, N - 1);
}

void onStop(int signal)
{
    const int count = ++requests;
    if (count >= 3) {
        // Asked three times: leave now, the way the signal normally would.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (count == 1) {
        stopRequested = true;
        say("\nquillon-cli: stopping: devices in progress are finished, no further device is "
            "started (again to cut them short)\n");
    } else {
        hurryRequested = true;
        say("\nquillon-cli: stopping now: the devices in progress are enabled again and closed "
            "(again to quit at once)\n");
    }
    if (noticePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto ignored = ::write(noticePipe[1], &byte, 1);
    }
}

} // namespace

void catchInterruption()
{
    if (noticePipe[0] < 0 && ::pipe2(noticePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        noticePipe[0] = noticePipe[1] = -1;
    struct sigaction action {
    };
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool interrupted()
{
    return stopRequested.load();
}

const std::atomic<bool>& interruptionFlag()
{
    return stopRequested;
}

bool hurried()
{
    return hurryRequested.load();
}

int interruptionNotices()
{
    return noticePipe[0];
}

} // namespace cli
