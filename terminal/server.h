/* SPDX-License-Identifier: GPL-3.0-or-later */
// The terminal's serial side: one pseudo-terminal standing in for the line.
// It stops when `stopFd` becomes readable (the signal handler writes to a
// pipe), so SIGINT and SIGTERM end every wait at once. TCP/IP: tcp_server.h.
#pragma once

#include "terminal/device.h"
#include "terminal/option_store.h"
#include "terminal/request_log.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace quillon::terminal
{

struct ServerContext {
    const DeviceConfig& config;
    OptionStore& store;
    RequestLog& journal;
    int stopFd;
    std::FILE* readyOut;   // receives the one ready line
    int idleTimeoutMs = 0; // TCP: close a connection idle this long; 0 = never
};

// Returns the process exit status.
int servePseudoTerminal(const ServerContext& context, const std::string& linkPath);

} // namespace quillon::terminal
