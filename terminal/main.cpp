// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-terminal: a simulated terminal device speaking the link protocol
// over TCP/IP or a pseudo-terminal.
#include "terminal/fleet.h"
#include "terminal/listen_address.h"
#include "terminal/options.h"
#include "terminal/server.h"
#include "terminal/tcp_server.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace quillon::terminal;

namespace
{

// Starts the simulated terminal: main parses the command line, builds the devices, opens the
// journal, installs the stop handlers and hands over to the serial or TCP server, whose result
// becomes the exit code. A stop signal travels as one byte through a pipe, written by the handler
// to this descriptor, while the server is given the read end. A bad command line exits with 2, a
// failed setup with 1.
int gStopWrite = -1;

// Only async-signal-safe calls are allowed in a handler, and write is one. Its result is dropped
// because nothing could be done about a failure here.
void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(gStopWrite, &byte, 1);
}

bool installStopHandlers(int& stopRead)
{
    int fds[2];
    // Non-blocking, so the handler cannot hang when the pipe is full; in that case unread stop
    // bytes are already waiting.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    stopRead = fds[0];
    // Set before the handlers are installed, because a signal may arrive as soon as sigaction
    // returns.
    gStopWrite = fds[1];
    struct sigaction action {
    };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // Our own program: a client vanishing mid-reply must not end it.
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const ParsedCommandLine parsed = parseCommandLine({argv + 1, argv + argc});
    switch (parsed.action) {
    case ParsedCommandLine::Action::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case ParsedCommandLine::Action::Version:
        std::printf("quillon-terminal %s\n", QUILLON_VERSION);
        return 0;
    case ParsedCommandLine::Action::Error:
        std::fprintf(stderr, "quillon-terminal: %s\n%s", parsed.error.c_str(), kUsage);
        return 2;
    case ParsedCommandLine::Action::Run:
        break;
    }
    const TerminalOptions& options = parsed.options;

    std::string error;
    const auto devices = buildDevices(options, &error);
    if (devices.empty()) {
        std::fprintf(stderr, "quillon-terminal: %s\n", error.c_str());
        return 1;
    }

    std::unique_ptr<RequestLog> journal;
    if (options.journalPath == "-") {
        journal = std::make_unique<RequestLog>(stdout);
    } else if (!options.journalPath.empty()) {
        journal = RequestLog::openFile(options.journalPath, options.journalMaxBytes, &error);
        if (!journal) {
            std::fprintf(stderr, "quillon-terminal: %s\n", error.c_str());
            return 1;
        }
    } else {
        journal = std::make_unique<RequestLog>();
    }

    if (!options.serial)
        if (const auto warning = exposureWarning(options.listenHost))
            std::fprintf(stderr, "%s\n", warning->c_str());

    int stopRead = -1;
    if (!installStopHandlers(stopRead)) {
        std::fprintf(stderr, "quillon-terminal: cannot set up signal handling\n");
        return 1;
    }
    if (options.serial) {
        SimulatedDevice& device = *devices.front();
        const ServerContext context{device.config, device.store, *journal, stopRead, stdout};
        return servePseudoTerminal(context, options.linkPath);
    }
    TcpSettings settings;
    settings.port = options.listenPort;
    settings.stopFd = stopRead;
    settings.readyOut = stdout;
    settings.idleTimeoutMs = options.idleTimeoutSeconds * 1000;
    settings.restartMs = options.effectiveRestartMs();
    settings.fleet = options.fleetSize != 0;
    return serveTcp(devices, *journal, settings);
}
