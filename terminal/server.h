// The terminal's I/O: a TCP listener with one thread per connection, or one
// pseudo-terminal. Both stop when `stopFd` becomes readable (the signal
// handler writes to a pipe), so SIGINT and SIGTERM end every wait at once.
#pragma once

#include "terminal/device.h"
#include "terminal/journal.h"
#include "terminal/option_store.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace quillon::terminal
{

struct ServerContext {
    const DeviceConfig& config;
    OptionStore& store;
    Journal& journal;
    int stopFd;
    std::FILE* readyOut; // receives the one ready line
};

// Each returns the process exit status.
int serveTcp(const ServerContext& context, const std::string& host, std::uint16_t port);
int servePseudoTerminal(const ServerContext& context, const std::string& linkPath);

} // namespace quillon::terminal
