#include "libcommpro/transport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace commpro
{
namespace
{

int openTcp(const Endpoint& endpoint, Deadline deadline)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Requests are small and each waits for its answer: Nagle would only add delay.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(endpoint.port);
    peer.sin_addr.s_addr = htonl(endpoint.ipv4);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return fd;
    if (errno != EINPROGRESS && errno != EINTR) {
        ::close(fd);
        return -1;
    }
    if (waitForEvents(fd, POLLOUT, deadline) != WaitResult::Ready) {
        ::close(fd);
        return -1;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

IoStatus sendTcp(int fd, std::span<const std::uint8_t> bytes, Deadline deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: a peer that went away must give EPIPE, not kill the
        // calling program; the process's signal dispositions are not ours.
        const ssize_t n =
            ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const WaitResult wait = waitForEvents(fd, POLLOUT, deadline);
            if (wait == WaitResult::TimedOut)
                return IoStatus::TimedOut;
            if (wait == WaitResult::Failed)
                return IoStatus::Failed;
            continue;
        }
        return IoStatus::Failed;
    }
    return IoStatus::Done;
}

ReceiveResult receiveTcp(int fd, std::span<std::uint8_t> into, Deadline deadline)
{
    for (;;) {
        const WaitResult wait = waitForEvents(fd, POLLIN, deadline);
        if (wait == WaitResult::TimedOut)
            return {IoStatus::TimedOut, 0};
        if (wait == WaitResult::Failed)
            return {IoStatus::Failed, 0};
        const ssize_t n = ::recv(fd, into.data(), into.size(), MSG_DONTWAIT);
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

void flushTcp(int) {}

void closeTcp(int fd)
{
    ::close(fd);
}

} // namespace

const TransportOps kTcpTransport{openTcp, sendTcp, receiveTcp, flushTcp, closeTcp};

} // namespace commpro
