// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon::testing
{

// Talks to a terminal over one blocking TCP socket: connectTo() opens it, requestFrame() encodes a
// request, and FrameClient sends bytes and turns what comes back into frames. Received bytes pass
// through decoder_, which lives as long as the client, so a frame split over several reads is
// completed by later ones. A failed connect leaves fd_ at -1, which connected() reports.
int connectTo(const std::string& host, std::uint16_t port, int* error)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, host.c_str(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (error)
            *error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<std::uint8_t> requestFrame(std::uint16_t code, const std::string& text,
                                       std::uint16_t seq)
{
    commpro::Frame f{commpro::FrameKind::Request, 0, seq, code,
                     std::vector<std::uint8_t>(text.begin(), text.end())};
    // The zero is part of the payload: "AB" becomes 41 42 00, and an empty text still sends one
    // byte.
    f.payload.push_back(0);
    return commpro::encodeFrame(f);
}

FrameClient::FrameClient(const std::string& host, std::uint16_t port) : fd_(connectTo(host, port))
{
}

FrameClient::~FrameClient()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FrameClient::sendBytes(const std::vector<std::uint8_t>& bytes)
{
    // MSG_NOSIGNAL turns a connection closed by the peer into a false result instead of a SIGPIPE
    // that ends the test.
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// The reply's number is not compared with `seq`: the next frame decoded is returned, so replies
// still pending must be received first.
std::optional<commpro::Frame> FrameClient::exchange(std::uint16_t code, const std::string& text,
                                                    std::uint16_t seq)
{
    if (!sendBytes(requestFrame(code, text, seq)))
        return std::nullopt;
    return receive(std::chrono::seconds(5));
}

std::optional<commpro::Frame> FrameClient::receive(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Asked before the socket, since one read may have brought several frames.
        if (auto f = decoder_.next())
            return f;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        // The time is checked before poll, which would take a negative timeout as no limit.
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return std::nullopt;
        std::uint8_t buffer[2048];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return std::nullopt;
        decoder_.feed(std::span(buffer, std::size_t(n)));
    }
}

} // namespace quillon::testing
