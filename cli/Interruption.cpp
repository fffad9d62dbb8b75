// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interruption.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace cli
{

namespace
{

// Lets the first SIGINT or SIGTERM ask for an orderly stop and the second end the process. Both
// signals share this one flag, so a SIGTERM after a Ctrl-C counts as the second. The handler only
// sets it; the run has to poll it.
std::atomic<bool> stopRequested{false};

void onStop(int signal)
{
    if (stopRequested.exchange(true)) {
        // Asked twice: leave now, the way the signal normally would.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its handler runs, so it takes effect once the handler
        // returns.
        std::raise(signal);
        return;
    }
    static const char notice[] = "\nquillon-cli: stopping: devices in progress are finished, "
                                 "no further device is started (again to quit at once)\n";
    // write may be called from a signal handler, unlike stdio. The size leaves out the closing
    // NUL.
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, notice, sizeof notice - 1);
}

} // namespace

void catchInterruption()
{
    // The empty braces zero the structure, so no flags are set and the handler stays installed
    // after the first signal.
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

} // namespace cli
