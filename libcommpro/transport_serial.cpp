#include "libcommpro/transport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace commpro
{
namespace
{

bool configureRawLine(int fd, speed_t speed)
{
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        return false;
    ::cfmakeraw(&line);
    line.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    if (::cfsetispeed(&line, speed) != 0 || ::cfsetospeed(&line, speed) != 0)
        return false;
    return ::tcsetattr(fd, TCSANOW, &line) == 0;
}

int openSerial(const Endpoint& endpoint, Deadline)
{
    // O_NONBLOCK: opening must not wait for a carrier that may never come.
    const int fd = ::open(endpoint.devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (!::isatty(fd) || !configureRawLine(fd, endpoint.speed)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

IoStatus sendSerial(int fd, std::span<const std::uint8_t> bytes, Deadline deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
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

ReceiveResult receiveSerial(int fd, std::span<std::uint8_t> into, Deadline deadline)
{
    for (;;) {
        const WaitResult wait = waitForEvents(fd, POLLIN, deadline);
        if (wait == WaitResult::TimedOut)
            return {IoStatus::TimedOut, 0};
        if (wait == WaitResult::Failed)
            return {IoStatus::Failed, 0};
        const ssize_t n = ::read(fd, into.data(), into.size());
        if (n > 0)
            return {IoStatus::Done, std::size_t(n)};
        // In raw mode without a minimum count a read may return 0 for "nothing
        // yet"; a hung-up line (the far end of a pseudo-terminal closed) fails
        // with EIO instead, which ends the link below.
        if (n == 0 || errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
            if (Clock::now() >= deadline)
                return {IoStatus::TimedOut, 0};
            continue;
        }
        return {IoStatus::Failed, 0};
    }
}

void flushSerial(int fd)
{
    ::tcflush(fd, TCIOFLUSH);
}

void closeSerial(int fd)
{
    // Pending output would make close() wait for the line to drain, which on
    // a stuck line can take many seconds.
    ::tcflush(fd, TCOFLUSH);
    ::close(fd);
}

} // namespace

const TransportOps kSerialTransport{openSerial, sendSerial, receiveSerial, flushSerial,
                                    closeSerial};

} // namespace commpro
