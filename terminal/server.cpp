// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/server.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace quillon::terminal
{
namespace
{

// A client that stops reading cannot hold the line for longer.
constexpr int kWriteStallMs = 5000;

enum class Wait { Ready, Stop, TimedOut, Failed };

// Waits for `events` on fd or for the stop signal (timeoutMs < 0: no limit).
Wait waitFor(int fd, short events, int stopFd, int timeoutMs)
{
    for (;;) {
        std::array<pollfd, 2> entries{pollfd{fd, events, 0}, pollfd{stopFd, POLLIN, 0}};
        const int ready = ::poll(entries.data(), entries.size(), timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Wait::Failed;
        if (entries[1].revents != 0)
            return Wait::Stop;
        return ready == 0 ? Wait::TimedOut : Wait::Ready;
    }
}

// Sleeps for the injected delay unless asked to stop first.
bool pause(int stopFd, int ms)
{
    if (ms <= 0)
        return true;
    pollfd entry{stopFd, POLLIN, 0};
    return ::poll(&entry, 1, ms) == 0;
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes, int stopFd)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // send() refuses descriptors that are not sockets; the pseudo-terminal
        // takes write().
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(fd, bytes.data() + sent, bytes.size() - sent);
            if (w > 0) {
                sent += std::size_t(w);
                continue;
            }
            if (w < 0 && errno != EAGAIN && errno != EINTR)
                return false;
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        if (waitFor(fd, POLLOUT, stopFd, kWriteStallMs) != Wait::Ready)
            return false;
    }
    return true;
}

using Clock = std::chrono::steady_clock;

// How long to wait for the next byte before the connection counts as idle.
int idleWaitMs(int idleTimeoutMs, Clock::time_point lastRequest)
{
    if (idleTimeoutMs <= 0)
        return -1;
    const auto left =
        std::chrono::milliseconds(idleTimeoutMs) -
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastRequest);
    return left.count() > 0 ? int(left.count()) : 0;
}

// Reads from fd until the peer goes, the session drops it, it stays idle
// past the time-out (bytes that complete no request do not count: a peer
// trickling a byte at a time cannot hold its slot) or a stop arrives.
void pump(const ServerContext& context, int fd, DeviceSession& session, int connection)
{
    std::array<std::uint8_t, 4096> chunk{};
    auto lastRequest = Clock::now();
    for (;;) {
        const Wait wait =
            waitFor(fd, POLLIN, context.stopFd, idleWaitMs(context.idleTimeoutMs, lastRequest));
        if (wait == Wait::TimedOut) {
            context.journal.write(context.config.journalName, connection, "idle",
                                  "seconds=" + std::to_string(context.idleTimeoutMs / 1000));
            return;
        }
        if (wait != Wait::Ready)
            return;
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return;
        const unsigned before = session.requestsHandled();
        for (const Outgoing& out : session.consume(std::span(chunk.data(), std::size_t(n)))) {
            if (!pause(context.stopFd, context.config.faults.delayMs))
                return;
            if (!out.bytes.empty() && !writeAll(fd, out.bytes, context.stopFd))
                return;
            if (out.dropAfter)
                return;
        }
        if (session.requestsHandled() != before)
            lastRequest = Clock::now();
    }
}

bool makeRaw(int fd)
{
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        return false;
    ::cfmakeraw(&line);
    return ::tcsetattr(fd, TCSANOW, &line) == 0;
}

// A hang-up discards what the client has not read yet, so a deliberate drop
// first lets the last reply reach it (bounded: the client may be gone).
void awaitClientRead(int slave)
{
    for (int waited = 0; waited < 1000; waited += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int pending = 0;
        if (::ioctl(slave, FIONREAD, &pending) != 0 || pending == 0)
            return;
    }
}

} // namespace

int servePseudoTerminal(const ServerContext& context, const std::string& linkPath)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        std::fprintf(stderr, "quillon-terminal: cannot open a pseudo-terminal\n");
        return 1;
    }
    // Holding the far end open ourselves keeps the line up between clients:
    // without it the master reports a hang-up whenever no client has it open.
    const int keeper = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keeper < 0 || !makeRaw(keeper)) {
        std::fprintf(stderr, "quillon-terminal: cannot set up %s\n", name);
        return 1;
    }
    if (!linkPath.empty()) {
        struct stat existing {
        };
        if (::lstat(linkPath.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode))
            ::unlink(linkPath.c_str());
        if (::symlink(name, linkPath.c_str()) != 0) {
            std::fprintf(stderr, "quillon-terminal: cannot create link %s\n", linkPath.c_str());
            return 1;
        }
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    std::fprintf(context.readyOut, "serial %s\n", name);
    std::fflush(context.readyOut);

    constexpr int kConnection = 1;
    context.journal.write(kConnection, "connect", "peer=" + quoteJournalText(name));
    DeviceSession session(context.config, context.store, context.journal, kConnection);
    // One line and no one else waiting for it: no idle time-out here.
    ServerContext lineContext = context;
    lineContext.idleTimeoutMs = 0;
    pump(lineContext, master, session, kConnection);
    if (session.dropped())
        awaitClientRead(keeper);
    session.end();
    // After a deliberate drop the line hangs up for good (clients read EIO);
    // the terminal then ends as if stopped.
    ::close(keeper);
    ::close(master);
    if (!linkPath.empty())
        ::unlink(linkPath.c_str());
    return 0;
}

} // namespace quillon::terminal
