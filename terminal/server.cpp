#include "terminal/server.h"

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <list>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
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

// A peer that stops reading cannot hold its connection thread for longer.
constexpr int kWriteStallMs = 5000;
constexpr std::size_t kMaxConnections = 64;

// Waits for `events` on fd or for the stop signal. Returns false on stop,
// time-out or error.
bool waitFor(int fd, short events, int stopFd, int timeoutMs)
{
    for (;;) {
        std::array<pollfd, 2> entries{pollfd{fd, events, 0}, pollfd{stopFd, POLLIN, 0}};
        const int ready = ::poll(entries.data(), entries.size(), timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || entries[1].revents != 0)
            return false;
        return true;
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
        if (!waitFor(fd, POLLOUT, stopFd, kWriteStallMs))
            return false;
    }
    return true;
}

// Reads from fd until the peer goes, the session drops it or a stop arrives.
void pump(const ServerContext& context, int fd, DeviceSession& session)
{
    std::array<std::uint8_t, 4096> chunk{};
    while (waitFor(fd, POLLIN, context.stopFd, -1)) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return;
        for (const Outgoing& out : session.consume(std::span(chunk.data(), std::size_t(n)))) {
            if (!pause(context.stopFd, context.config.faults.delayMs))
                return;
            if (!out.bytes.empty() && !writeAll(fd, out.bytes, context.stopFd))
                return;
            if (out.dropAfter)
                return;
        }
    }
}

std::string peerName(int fd)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return "?";
    char text[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
};

void serveConnection(const ServerContext& context, int fd, int connection, Worker& worker)
{
    context.journal.write(connection, "connect", "peer=" + quoteJournalText(peerName(fd)));
    DeviceSession session(context.config, context.store, context.journal, connection);
    pump(context, fd, session);
    session.end();
    ::close(fd);
    worker.done = true;
}

void reapFinished(std::list<std::unique_ptr<Worker>>& workers)
{
    for (auto it = workers.begin(); it != workers.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = workers.erase(it);
        } else {
            ++it;
        }
    }
}

int listenOn(const std::string& host, std::uint16_t port, std::uint16_t& boundPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(address.sin_port);
    return fd;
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

int serveTcp(const ServerContext& context, const std::string& host, std::uint16_t port)
{
    std::uint16_t boundPort = 0;
    const int listener = listenOn(host, port, boundPort);
    if (listener < 0) {
        std::fprintf(stderr, "quillon-terminal: cannot listen on %s:%u\n", host.c_str(),
                     unsigned(port));
        return 1;
    }
    std::fprintf(context.readyOut, "listening %s:%u\n", host.c_str(), unsigned(boundPort));
    std::fflush(context.readyOut);

    std::list<std::unique_ptr<Worker>> workers;
    int lastConnection = 0;
    while (waitFor(listener, POLLIN, context.stopFd, -1)) {
        reapFinished(workers);
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        if (workers.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto worker = std::make_unique<Worker>();
        Worker& slot = *worker;
        workers.push_back(std::move(worker));
        slot.thread =
            std::thread(serveConnection, std::cref(context), fd, ++lastConnection, std::ref(slot));
    }
    ::close(listener);
    for (auto& worker : workers)
        worker->thread.join();
    return 0;
}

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
    pump(context, master, session);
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
