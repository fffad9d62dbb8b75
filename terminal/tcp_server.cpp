// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/tcp_server.h"

#include "terminal/store_writer.h"

#include "libcommpro/open_files.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <list>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <queue>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>

namespace quillon::terminal
{
namespace
{

using Clock = std::chrono::steady_clock;

// A peer that stops reading cannot hold its connection for longer.
constexpr auto kWriteStall = std::chrono::milliseconds(5000);
// A peer that sends requests faster than it reads the replies: once this
// much waits unsent, its connection is not read (its requests wait in the
// socket, and in the end its own sends block) until the socket has taken
// all but kOutputResume of it. Whatever the peer does, a connection holds
// this much plus the replies to one read's requests.
constexpr std::size_t kOutputLimit = 64 * 1024;
constexpr std::size_t kOutputResume = kOutputLimit / 2;
constexpr std::size_t kMaxConnectionsPerDevice = 64;
// Descriptors kept back from connections: standard streams, journal, store
// files being replaced, the stop pipe, the event loop, the store writer.
constexpr std::size_t kReservedDescriptors = 16;
constexpr int kListenBacklog = 64;
// A listener that cannot be opened again after a restart is retried.
constexpr auto kRebindRetry = std::chrono::milliseconds(100);

struct Device;
struct Connection;

// What a readiness event is about: the loop registers one of these with each
// descriptor, so an event finds its device or connection without a search.
enum class WatchKind { Stop, Listener, Connection, StoreDone };
struct Watch {
    WatchKind kind;
    Device* device = nullptr;
    Connection* connection = nullptr;
};

// A device with backAt set, in the queue that hands out the earliest first.
struct Restarting {
    Clock::time_point backAt;
    Device* device;
    struct Later {
        bool operator()(const Restarting& a, const Restarting& b) const
        {
            return a.backAt > b.backAt;
        }
    };
};

struct Delayed {
    Clock::time_point due;
    std::vector<std::uint8_t> bytes;
    bool dropAfter;
};

struct Connection {
    int fd = -1;
    int id = 0;
    Device* device = nullptr;
    std::unique_ptr<DeviceSession> session;
    Clock::time_point lastRequest;
    std::deque<Delayed> delayed;      // replies held back by --delay-ms
    std::vector<std::uint8_t> output; // bytes the socket has not taken yet
    std::size_t outputSent = 0;
    Clock::time_point stalledSince;
    bool closeWhenSent = false;
    bool awaitingStore = false; // a write's reply waits for the store file
    bool outputFull = false;    // too much unsent: not read (see kOutputLimit)
    bool closed = false;
    Watch watch{WatchKind::Connection};
    std::list<Connection>::iterator self; // its place in the loop's list
    std::uint32_t interest = 0;           // the events registered for fd
    bool timed = false;                   // listed among the connections with a deadline

    bool hasOutput() const { return outputSent < output.size(); }
    std::size_t unsent() const { return output.size() - outputSent; }
    // While replies wait out an injected delay or a store write, or pile up
    // unsent, later requests wait in the socket, as they would behind a slow
    // device.
    bool takesRequests() const
    {
        return delayed.empty() && !closeWhenSent && !awaitingStore && !outputFull;
    }
    std::uint32_t wantedEvents() const
    {
        std::uint32_t events = takesRequests() ? std::uint32_t(EPOLLIN) : 0u;
        if (hasOutput())
            events |= EPOLLOUT;
        return events;
    }
    // A deadline of its own besides the idle time-out: a delayed reply or a
    // write the peer has not taken yet.
    bool hasOwnDeadline() const { return !delayed.empty() || hasOutput(); }
    // Not idle: the terminal, not the peer, has the next step.
    bool busy() const { return hasOwnDeadline() || awaitingStore; }
};

struct Device {
    SimulatedDevice* simulated = nullptr;
    int listener = -1;
    std::size_t connections = 0;
    std::optional<Clock::time_point> backAt; // restarting until then
    Watch watch{WatchKind::Listener};
};

int openListener(const std::string& host, std::uint16_t port, std::uint16_t& boundPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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
        ::listen(fd, kListenBacklog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(address.sin_port);
    return fd;
}

std::string peerText(const sockaddr_in& peer)
{
    char text[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

int msUntil(Clock::time_point now, Clock::time_point when)
{
    if (when <= now)
        return 0;
    // Rounded up: waking a little early would only spin.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(when - now).count();
    return int(std::min<long long>((us + 999) / 1000, 24 * 3600 * 1000));
}

class TcpLoop
{
  public:
    TcpLoop(const std::vector<std::unique_ptr<SimulatedDevice>>& devices, RequestLog& journal,
            const TcpSettings& settings)
        : journal_(journal), settings_(settings)
    {
        bool storeFiles = false;
        for (const auto& simulated : devices) {
            devices_.push_back(Device{simulated.get()});
            storeFiles = storeFiles || simulated->store.persistent();
        }
        if (storeFiles)
            storeWriter_ = std::make_unique<StoreWriter>();
        const std::size_t limit = raiseOpenFileLimit();
        const std::size_t fixed = devices_.size() + kReservedDescriptors;
        maxConnections_ = limit > fixed ? limit - fixed : 0;
        share_ = devices_.empty()
                     ? 0
                     : std::min(kMaxConnectionsPerDevice, maxConnections_ / devices_.size());
        unusedShares_ = share_ * devices_.size();
    }

    int run()
    {
        if (maxConnections_ == 0) {
            std::fprintf(stderr,
                         "quillon-terminal: the open-files limit is too low for %zu devices\n",
                         devices_.size());
            return 1;
        }
        if (maxConnections_ < devices_.size())
            std::fprintf(stderr,
                         "quillon-terminal: the open-files limit allows only %zu connections at "
                         "once for %zu devices\n",
                         maxConnections_, devices_.size());
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        if (epoll_ < 0) {
            std::fprintf(stderr, "quillon-terminal: cannot create the event loop\n");
            return 1;
        }
        if (!watchFor(settings_.stopFd, EPOLLIN, stopWatch_) || !openListeners())
            return closeEventLoop(1);
        if (storeWriter_ && !watchFor(storeWriter_->readyFd(), EPOLLIN, storeDoneWatch_)) {
            std::fprintf(stderr, "quillon-terminal: cannot set up the store writer\n");
            return closeEventLoop(1);
        }
        const std::string& first = devices_.front().simulated->address;
        if (settings_.fleet)
            std::fprintf(settings_.readyOut, "listening %s:%u devices=%zu\n", first.c_str(),
                         unsigned(port_), devices_.size());
        else
            std::fprintf(settings_.readyOut, "listening %s:%u\n", first.c_str(), unsigned(port_));
        std::fflush(settings_.readyOut);

        journal_.setBuffered(true);
        std::array<epoll_event, 256> events{};
        while (!stopping_) {
            armListeners(liveConnections_ < maxConnections_);
            journal_.flush(); // nothing waits in memory while the loop sleeps
            const int ready =
                ::epoll_wait(epoll_, events.data(), int(events.size()), nextTimeoutMs());
            if (ready < 0 && errno != EINTR)
                break;
            for (int i = 0; i < ready && !stopping_; ++i)
                dispatch(*static_cast<Watch*>(events[std::size_t(i)].data.ptr),
                         events[std::size_t(i)].events);
            runDeadlines(Clock::now());
            reapClosed();
        }
        for (Connection& connection : connections_)
            close(connection);
        reapClosed();
        for (Device& device : devices_)
            if (device.listener >= 0)
                ::close(device.listener);
        journal_.setBuffered(false);
        return closeEventLoop(0);
    }

  private:
    bool openListeners()
    {
        std::uint16_t port = settings_.port;
        for (Device& device : devices_) {
            device.watch.device = &device;
            std::uint16_t bound = 0;
            device.listener = openListener(device.simulated->address, port, bound);
            if (device.listener < 0) {
                std::fprintf(stderr, "quillon-terminal: cannot listen on %s:%u\n",
                             device.simulated->address.c_str(), unsigned(port));
                return false;
            }
            if (!watchFor(device.listener, EPOLLIN, device.watch))
                return false;
            port = bound; // a free port picked for the first serves them all
        }
        port_ = port;
        return true;
    }

    int closeEventLoop(int status)
    {
        ::close(epoll_);
        epoll_ = -1;
        return status;
    }

    bool watchFor(int fd, std::uint32_t events, Watch& watch)
    {
        epoll_event entry{};
        entry.events = events;
        entry.data.ptr = &watch;
        return ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &entry) == 0;
    }

    void changeWatch(int fd, std::uint32_t events, Watch& watch)
    {
        epoll_event entry{};
        entry.events = events;
        entry.data.ptr = &watch;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &entry);
    }

    // At the connection limit the listeners are not watched, so pending
    // clients wait in the backlog instead of waking the loop for nothing.
    void armListeners(bool armed)
    {
        if (armed == listenersArmed_)
            return;
        listenersArmed_ = armed;
        for (Device& device : devices_)
            if (device.listener >= 0)
                changeWatch(device.listener, armed ? std::uint32_t(EPOLLIN) : 0u, device.watch);
    }

    // After anything that may have changed what a connection waits for.
    void settle(Connection& connection)
    {
        if (connection.closed)
            return;
        if (connection.unsent() > kOutputLimit)
            connection.outputFull = true;
        else if (connection.unsent() <= kOutputResume)
            connection.outputFull = false;
        const std::uint32_t wanted = connection.wantedEvents();
        if (wanted != connection.interest) {
            changeWatch(connection.fd, wanted, connection.watch);
            connection.interest = wanted;
        }
        if (!connection.timed && connection.hasOwnDeadline()) {
            connection.timed = true;
            timed_.push_back(&connection);
        }
    }

    // The connections with a deadline of their own (a delayed reply, unsent
    // output); the list may still hold some that have none any more.
    template <typename Visit> void forEachTimed(Visit visit)
    {
        for (std::size_t i = 0; i < timed_.size(); ++i)
            if (!timed_[i]->closed && timed_[i]->hasOwnDeadline())
                visit(*timed_[i]);
    }

    // With --idle-timeout, the connections that may time out for idleness,
    // longest idle first, until `visit` returns false. connections_ is kept in
    // the order of their last requests (see markRequest), so the first
    // connection not yet due ends the walk.
    template <typename Visit> void forEachIdle(Visit visit)
    {
        if (settings_.idleTimeoutMs <= 0)
            return;
        for (Connection& connection : connections_) {
            if (connection.closed || connection.busy())
                continue;
            if (!visit(connection))
                return;
        }
    }

    void markRequest(Connection& connection, Clock::time_point now)
    {
        connection.lastRequest = now;
        connections_.splice(connections_.end(), connections_, connection.self);
    }

    Clock::time_point idleDeadline(const Connection& connection) const
    {
        return connection.lastRequest + std::chrono::milliseconds(settings_.idleTimeoutMs);
    }

    int nextTimeoutMs()
    {
        const auto now = Clock::now();
        std::optional<Clock::time_point> next;
        const auto consider = [&next](Clock::time_point when) {
            if (!next || when < *next)
                next = when;
        };
        if (!restarting_.empty())
            consider(restarting_.top().backAt);
        forEachTimed([&](const Connection& connection) {
            if (!connection.delayed.empty())
                consider(connection.delayed.front().due);
            else
                consider(connection.stalledSince + kWriteStall);
        });
        forEachIdle([&](const Connection& connection) {
            consider(idleDeadline(connection));
            return false; // the first is the earliest
        });
        return next ? msUntil(now, *next) : -1;
    }

    void dispatch(const Watch& watch, std::uint32_t events)
    {
        switch (watch.kind) {
        case WatchKind::Stop:
            stopping_ = true;
            return;
        case WatchKind::Listener:
            if (watch.device->listener >= 0)
                acceptOn(*watch.device);
            return;
        case WatchKind::StoreDone:
            answerStoredWrites();
            return;
        case WatchKind::Connection: {
            Connection& connection = *watch.connection;
            if (connection.closed)
                return;
            if (events & EPOLLOUT)
                sendOutput(connection);
            // The events were asked for before this wake-up: a connection
            // that stopped taking requests since is read only to learn that
            // its peer has gone.
            const bool readable = (events & EPOLLIN) && connection.takesRequests();
            if (!connection.closed && (readable || (events & (EPOLLHUP | EPOLLERR))))
                readFrom(connection);
            settle(connection);
            return;
        }
        }
    }

    // Whether the device may take one more connection. Each device has a
    // share of the descriptors (the budget split evenly, at most the cap);
    // beyond its share it takes only descriptors that no other device's
    // unused share needs, so busy devices cannot lock out a quiet one while
    // descriptors remain.
    bool mayTake(const Device& device) const
    {
        if (device.connections >= kMaxConnectionsPerDevice || liveConnections_ >= maxConnections_)
            return false;
        if (device.connections < share_)
            return true;
        return maxConnections_ - liveConnections_ > unusedShares_;
    }

    void countConnection(Device& device)
    {
        if (device.connections < share_)
            --unusedShares_;
        ++device.connections;
        ++liveConnections_;
    }

    void uncountConnection(Device& device)
    {
        --device.connections;
        --liveConnections_;
        if (device.connections < share_)
            ++unusedShares_;
    }

    void acceptOn(Device& device)
    {
        // Everything queued, so a burst of clients is taken in one wake-up;
        // a client the device cannot take now is closed at once rather than
        // left to wait for a reply that will not come.
        while (liveConnections_ < maxConnections_) {
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            const int fd = ::accept4(device.listener, reinterpret_cast<sockaddr*>(&peer), &length,
                                     SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            if (!mayTake(device)) {
                ::close(fd);
                continue;
            }
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            Connection& connection = connections_.emplace_back();
            connection.self = std::prev(connections_.end());
            connection.fd = fd;
            connection.id = ++lastConnectionId_;
            connection.device = &device;
            connection.lastRequest = Clock::now();
            countConnection(device);
            SimulatedDevice& simulated = *device.simulated;
            journal_.write(simulated.config.journalName, connection.id, "connect",
                           "peer=" + quoteJournalText(peerText(peer)));
            connection.session = std::make_unique<DeviceSession>(simulated.config, simulated.store,
                                                                 journal_, connection.id);
            connection.session->deferStoreWrites(storeWriter_ != nullptr);
            connection.watch.connection = &connection;
            connection.interest = connection.wantedEvents();
            if (!watchFor(fd, connection.interest, connection.watch))
                close(connection);
        }
    }

    void readFrom(Connection& connection)
    {
        const ssize_t n = ::recv(connection.fd, readBuffer_.data(), readBuffer_.size(), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0) {
            close(connection);
            return;
        }
        const unsigned before = connection.session->requestsHandled();
        const auto outgoing =
            connection.session->consume(std::span(readBuffer_.data(), std::size_t(n)));
        deliver(connection, outgoing, before);
    }

    // What the session answered, on its way: held back by an injected
    // delay, or sent; a write left waiting for the store goes to the writer.
    void deliver(Connection& connection, const std::vector<Outgoing>& outgoing, unsigned before)
    {
        const auto now = Clock::now();
        if (connection.session->requestsHandled() != before)
            markRequest(connection, now);
        const int delayMs = connection.device->simulated->config.faults.delayMs;
        for (const Outgoing& out : outgoing) {
            if (delayMs > 0) {
                const auto from = connection.delayed.empty() ? now : connection.delayed.back().due;
                connection.delayed.push_back(
                    {from + std::chrono::milliseconds(delayMs), out.bytes, out.dropAfter});
                continue;
            }
            queue(connection, out.bytes, out.dropAfter);
        }
        // A client that has its reply finds the request in the journal.
        journal_.flush();
        sendOutput(connection);
        if (connection.closed)
            return;
        if (auto write = connection.session->takeStoreWrite()) {
            connection.awaitingStore = true;
            awaitingStore_[connection.id] = &connection;
            storeWriter_->submit(connection.device->simulated->store,
                                 {std::move(write->key), std::move(write->value)},
                                 std::uint64_t(connection.id));
        }
        if (connection.session->takeRestart())
            restart(*connection.device, connection);
    }

    // The store writer has results: each write's reply goes out, and the
    // requests that waited behind it are answered.
    void answerStoredWrites()
    {
        for (const StoreWriter::Done& done : storeWriter_->takeDone()) {
            const auto waiting = awaitingStore_.find(int(done.ticket));
            if (waiting == awaitingStore_.end())
                continue; // the connection has closed; the write stands
            Connection& connection = *waiting->second;
            awaitingStore_.erase(waiting);
            connection.awaitingStore = false;
            const unsigned before = connection.session->requestsHandled();
            deliver(connection, connection.session->finishStoreWrite(done.stored), before);
            settle(connection);
        }
    }

    void queue(Connection& connection, const std::vector<std::uint8_t>& bytes, bool dropAfter)
    {
        if (!connection.hasOutput()) {
            connection.output.clear();
            connection.outputSent = 0;
            connection.stalledSince = Clock::now();
        } else if (connection.outputSent > 0) {
            // What the socket took is not kept while more is added.
            connection.output.erase(connection.output.begin(),
                                    connection.output.begin() +
                                        std::ptrdiff_t(connection.outputSent));
            connection.outputSent = 0;
        }
        connection.output.insert(connection.output.end(), bytes.begin(), bytes.end());
        connection.closeWhenSent = connection.closeWhenSent || dropAfter;
    }

    // One send for everything pending; what the socket does not take waits
    // until the socket can take more.
    void sendOutput(Connection& connection)
    {
        while (connection.hasOutput()) {
            const ssize_t n = ::send(
                connection.fd, connection.output.data() + connection.outputSent,
                connection.output.size() - connection.outputSent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                connection.outputSent += std::size_t(n);
                connection.stalledSince = Clock::now();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            close(connection);
            return;
        }
        // A burst's buffer is not kept for the connection's lifetime.
        if (connection.output.capacity() > 2 * kOutputLimit)
            std::vector<std::uint8_t>().swap(connection.output);
        connection.outputSent = 0;
        connection.output.clear();
        if (connection.closeWhenSent && connection.delayed.empty())
            close(connection);
    }

    void runDeadlines(Clock::time_point now)
    {
        while (!restarting_.empty() && restarting_.top().backAt <= now) {
            Device& device = *restarting_.top().device;
            restarting_.pop();
            comeBack(device, now);
            if (device.backAt) // its listener could not be opened yet
                restarting_.push({*device.backAt, &device});
        }
        forEachTimed([&](Connection& connection) {
            if (!connection.delayed.empty()) {
                while (!connection.delayed.empty() && connection.delayed.front().due <= now) {
                    Delayed next = std::move(connection.delayed.front());
                    connection.delayed.pop_front();
                    queue(connection, next.bytes, next.dropAfter);
                }
                sendOutput(connection);
            } else if (now - connection.stalledSince >= kWriteStall) {
                close(connection);
            }
            settle(connection);
        });
        forEachIdle([&](Connection& connection) {
            if (idleDeadline(connection) > now)
                return false;
            journal_.write(connection.device->simulated->config.journalName, connection.id, "idle",
                           "seconds=" + std::to_string(settings_.idleTimeoutMs / 1000));
            close(connection);
            return true;
        });
    }

    // The device restarted: it drops every link (the one that asked keeps
    // its last reply) and takes none until it is back.
    void restart(Device& device, Connection& asking)
    {
        if (settings_.restartMs <= 0 || device.backAt)
            return;
        device.backAt = Clock::now() + std::chrono::milliseconds(settings_.restartMs);
        restarting_.push({*device.backAt, &device});
        if (device.listener >= 0) {
            ::close(device.listener);
            device.listener = -1;
        }
        for (Connection& connection : connections_) {
            if (connection.closed || connection.device != &device)
                continue;
            if (&connection == &asking && connection.hasOutput())
                connection.closeWhenSent = true;
            else
                close(connection);
        }
    }

    void comeBack(Device& device, Clock::time_point now)
    {
        std::uint16_t bound = 0;
        device.listener = openListener(device.simulated->address, port_, bound);
        if (device.listener < 0) {
            device.backAt = now + kRebindRetry;
            return;
        }
        if (!watchFor(device.listener, listenersArmed_ ? std::uint32_t(EPOLLIN) : 0u,
                      device.watch)) {
            ::close(device.listener);
            device.listener = -1;
            device.backAt = now + kRebindRetry;
            return;
        }
        device.backAt.reset();
        journal_.write(device.simulated->config.journalName, 0, "online");
    }

    void close(Connection& connection)
    {
        if (connection.closed)
            return;
        connection.closed = true;
        closed_.push_back(connection.self);
        connection.session->end();
        ::close(connection.fd);
        uncountConnection(*connection.device);
        if (connection.awaitingStore)
            awaitingStore_.erase(connection.id);
        // A session that ends after a 1004 restarts its device.
        if (connection.session->takeRestart())
            restart(*connection.device, connection);
    }

    void reapClosed()
    {
        timed_.erase(std::remove_if(timed_.begin(), timed_.end(),
                                    [](Connection* c) {
                                        if (!c->closed && c->hasOwnDeadline())
                                            return false;
                                        c->timed = false;
                                        return true;
                                    }),
                     timed_.end());
        for (const auto closed : closed_)
            connections_.erase(closed);
        closed_.clear();
    }

    RequestLog& journal_;
    const TcpSettings& settings_;
    std::vector<Device> devices_;
    std::list<Connection> connections_;        // closed ones until reapClosed()
    std::size_t liveConnections_ = 0;          // open connections, the descriptors they hold
    std::size_t share_ = 0;                    // connections each device is sure to get
    std::size_t unusedShares_ = 0;             // of the devices' shares, not taken up
    std::unique_ptr<StoreWriter> storeWriter_; // with store files only
    std::unordered_map<int, Connection*> awaitingStore_; // by connection id
    std::vector<Connection*> timed_;                     // see forEachTimed
    std::priority_queue<Restarting, std::vector<Restarting>, Restarting::Later> restarting_;
    std::vector<std::list<Connection>::iterator> closed_; // to be erased after this wake-up
    int epoll_ = -1;
    Watch stopWatch_{WatchKind::Stop};
    Watch storeDoneWatch_{WatchKind::StoreDone};
    bool listenersArmed_ = true;
    std::array<std::uint8_t, 4096> readBuffer_{};
    std::size_t maxConnections_ = 0;
    std::uint16_t port_ = 0;
    int lastConnectionId_ = 0;
    bool stopping_ = false;
};

} // namespace

std::size_t raiseOpenFileLimit()
{
    rlimit limit{};
    // Unreadable: the usual soft limit; unlimited: more than any fleet holds.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    const auto raised = commpro::raiseOpenFilesLimit();
    return raised ? std::size_t(*raised) : std::size_t(1) << 20;
}

int serveTcp(const std::vector<std::unique_ptr<SimulatedDevice>>& devices, RequestLog& journal,
             const TcpSettings& settings)
{
    TcpLoop loop(devices, journal, settings);
    return loop.run();
}

} // namespace quillon::terminal
