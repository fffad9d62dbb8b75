// quillon-terminal: a simulated terminal device speaking the link protocol
// over TCP/IP or a pseudo-terminal.
#include "terminal/options.h"
#include "terminal/server.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace quillon::terminal;

namespace
{

int gStopWrite = -1;

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(gStopWrite, &byte, 1);
}

bool installStopHandlers(int& stopRead)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    stopRead = fds[0];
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

    OptionStore store(options.storePath);
    std::string error;
    if (!store.load(&error)) {
        std::fprintf(stderr, "quillon-terminal: %s\n", error.c_str());
        return 1;
    }
    // Given on the command line, so they win over what the store file says.
    if (options.os)
        store.preset("~OS", *options.os);
    for (const auto& [key, value] : options.presets)
        store.preset(key, value);

    std::FILE* journalOut = nullptr;
    if (options.journalPath == "-")
        journalOut = stdout;
    else if (!options.journalPath.empty() &&
             (journalOut = std::fopen(options.journalPath.c_str(), "a")) == nullptr) {
        std::fprintf(stderr, "quillon-terminal: cannot open journal %s\n",
                     options.journalPath.c_str());
        return 1;
    }
    Journal journal(journalOut);

    int stopRead = -1;
    if (!installStopHandlers(stopRead)) {
        std::fprintf(stderr, "quillon-terminal: cannot set up signal handling\n");
        return 1;
    }
    const ServerContext context{options.device, store, journal, stopRead, stdout};
    const int status = options.serial ? servePseudoTerminal(context, options.linkPath)
                                      : serveTcp(context, options.listenHost, options.listenPort);
    if (journalOut && journalOut != stdout)
        std::fclose(journalOut);
    return status;
}
