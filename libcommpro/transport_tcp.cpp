// SPDX-License-Identifier: LGPL-2.1-or-later
#include "libcommpro/transport.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace commpro
{
namespace
{

// MSG_NOSIGNAL: a peer that went away must give EPIPE, not kill the calling
// program; the process's signal dispositions are not ours.
ssize_t sendWithoutSignal(int fd, const void* data, std::size_t size)
{
    return ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

class TcpLine final : public Line
{
  public:
    explicit TcpLine(int fd) : fd_(fd) {}
    ~TcpLine() override { ::close(fd_); }
    TcpLine(const TcpLine&) = delete;
    TcpLine& operator=(const TcpLine&) = delete;

    IoStatus send(std::span<const std::uint8_t> bytes, Deadline deadline) override
    {
        return writeAll(fd_, bytes, deadline, sendWithoutSignal);
    }

    // Most of the wait is a blocking recv() under the socket's receive
    // time-out: one system call per reply instead of a poll and a read, and a
    // coarse kernel timer instead of a precise one armed for every call. That
    // timer may fire up to an eighth late, so it covers only the first part of
    // the time left; the last part, and any wait too short to split, is a
    // precise poll that ends on the deadline.
    ReceiveResult receive(std::span<std::uint8_t> into, Deadline deadline) override
    {
        for (;;) {
            const auto coarse = coarseWait(deadline - Clock::now());
            if (coarse > std::chrono::milliseconds(0) && setReceiveTimeOut(coarse)) {
                const ssize_t n = ::recv(fd_, into.data(), into.size(), 0);
                if (n > 0)
                    return {IoStatus::Done, std::size_t(n)};
                if (n == 0)
                    return {IoStatus::Closed, 0};
                if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
                    return {IoStatus::Failed, 0};
                continue; // the coarse part is over (or a signal came): look again
            }
            const IoStatus readable = waitForIo(fd_, POLLIN, deadline);
            if (readable != IoStatus::Done)
                return {readable, 0};
            const ssize_t n = ::recv(fd_, into.data(), into.size(), MSG_DONTWAIT);
            if (n > 0)
                return {IoStatus::Done, std::size_t(n)};
            if (n == 0)
                return {IoStatus::Closed, 0};
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                if (Clock::now() >= deadline)
                    return {IoStatus::TimedOut, 0};
                continue;
            }
            return {IoStatus::Failed, 0};
        }
    }

    void flush() override {}

  private:
    // The part of `left` that a coarse wait may take: none when little is
    // left, else at most three quarters of it, leaving at least 20 ms for the
    // precise poll; in whole 10 ms steps, and never more than kCoarseCap, so
    // that calls made with the usual time-outs (a read's second, a write's
    // two) all find the socket's time-out already set instead of paying a
    // system call to change it on every request. A longer wait only comes
    // back to this loop once more per cap.
    static std::chrono::milliseconds coarseWait(Clock::duration left)
    {
        using std::chrono::milliseconds;
        constexpr milliseconds kCoarseCap(500);
        const Clock::duration tail = std::max<Clock::duration>(left / 4, milliseconds(20));
        if (left <= tail)
            return milliseconds(0);
        const auto coarse = std::chrono::floor<milliseconds>(left - tail);
        return std::min(kCoarseCap, coarse - coarse % 10);
    }

    bool setReceiveTimeOut(std::chrono::milliseconds timeOut)
    {
        if (timeOut == receiveTimeOut_)
            return true;
        const timeval value{static_cast<time_t>(timeOut.count() / 1000),
                            static_cast<suseconds_t>(timeOut.count() % 1000 * 1000)};
        if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value) != 0)
            return false;
        receiveTimeOut_ = timeOut;
        return true;
    }

    int fd_;
    std::chrono::milliseconds receiveTimeOut_{0};
};

OpenResult failed(int fd, int error)
{
    ::close(fd);
    return {nullptr, error};
}

// Connecting must not block, but a connected line waits in recv(): writes
// and the last look before a deadline pass MSG_DONTWAIT instead.
OpenResult connected(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failed(fd, errno);
    return {std::make_unique<TcpLine>(fd), 0};
}

} // namespace

OpenResult openTcpLine(const Endpoint& endpoint, Deadline deadline)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {nullptr, errno};
    // Requests are small and each waits for its answer: Nagle would only add delay.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(endpoint.port);
    peer.sin_addr.s_addr = htonl(endpoint.ipv4);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return connected(fd);
    if (errno != EINPROGRESS && errno != EINTR)
        return failed(fd, errno);
    switch (waitForEvents(fd, POLLOUT, deadline)) {
    case WaitResult::Ready:
        break;
    case WaitResult::TimedOut:
        return failed(fd, ETIMEDOUT);
    case WaitResult::Failed:
        return failed(fd, EIO);
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return failed(fd, errno);
    if (error != 0)
        return failed(fd, error);
    return connected(fd);
}

} // namespace commpro
