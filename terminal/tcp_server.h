/* SPDX-License-Identifier: GPL-3.0-or-later */
// The terminal's TCP/IP side: every device's listener and every connection
// served by one thread with one epoll loop. No thread per connection and no
// timer per request: the loop sleeps until a descriptor is ready or the
// nearest deadline (an idle connection, a delayed reply, a stalled write, a
// device coming back from its restart) is due. A wake-up costs what is ready,
// not what is open: a fleet holds thousands of descriptors while only a few
// have something to say at any moment.
#pragma once

#include "terminal/fleet.h"
#include "terminal/request_log.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace quillon::terminal
{

struct TcpSettings {
    std::uint16_t port = 0; // 0: a free port, the same for every device
    int stopFd = -1;        // readable: stop
    std::FILE* readyOut = nullptr;
    int idleTimeoutMs = 0; // 0: connections never time out
    int restartMs = 0;     // 0: a restart keeps links and listener
    bool fleet = false;    // ready line names the device count
};

// Serves until `stopFd` becomes readable; returns the exit status.
int serveTcp(const std::vector<std::unique_ptr<SimulatedDevice>>& devices, RequestLog& journal,
             const TcpSettings& settings);

// Raises the soft open-files limit to the hard one; returns the limit now
// in force.
std::size_t raiseOpenFileLimit();

} // namespace quillon::terminal
