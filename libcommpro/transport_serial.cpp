// SPDX-License-Identifier: LGPL-2.1-or-later
#include "libcommpro/transport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace commpro
{
namespace
{

bool makeRawLine(termios& line, speed_t speed)
{
    ::cfmakeraw(&line);
    line.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    return ::cfsetispeed(&line, speed) == 0 && ::cfsetospeed(&line, speed) == 0;
}

// Owns the device while the link lives: the descriptor's flock and the line's
// exclusive mode keep other links and programs from interleaving their bytes
// with ours, and the settings found at open are put back at the end.
class SerialLine final : public Line
{
  public:
    SerialLine(int fd, const termios& found) : fd_(fd), found_(found) {}
    ~SerialLine() override
    {
        // Pending output would make close() wait for the line to drain, which
        // on a stuck line can take many seconds.
        ::tcflush(fd_, TCOFLUSH);
        ::tcsetattr(fd_, TCSANOW, &found_);
        // Exclusive mode belongs to the line, not the descriptor: it would
        // outlive us and lock everyone else out.
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_); // also drops the flock
    }
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    IoStatus send(std::span<const std::uint8_t> bytes, Deadline deadline) override
    {
        return writeAll(fd_, bytes, deadline, ::write);
    }

    ReceiveResult receive(std::span<std::uint8_t> into, Deadline deadline) override
    {
        for (;;) {
            short revents = 0;
            const IoStatus readable = waitForIo(fd_, POLLIN, deadline, &revents);
            if (readable != IoStatus::Done)
                return {readable, 0};
            const ssize_t n = ::read(fd_, into.data(), into.size());
            if (n > 0)
                return {IoStatus::Done, std::size_t(n)};
            // A line that hung up (adapter pulled, far end of a pseudo-terminal
            // closed) stays readable and reads 0 for ever: waiting on would
            // spin until the deadline.
            if (n == 0 && (revents & (POLLHUP | POLLERR)))
                return {IoStatus::Closed, 0};
            if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
                return {IoStatus::Failed, 0};
            // In raw mode without a minimum count a read may return 0 when
            // another reader took the bytes first; poll again.
            if (Clock::now() >= deadline)
                return {IoStatus::TimedOut, 0};
        }
    }

    void flush() override { ::tcflush(fd_, TCIOFLUSH); }

  private:
    int fd_;
    termios found_;
};

OpenResult failed(int fd, int error)
{
    ::close(fd);
    return {nullptr, error};
}

} // namespace

OpenResult openSerialLine(const Endpoint& endpoint)
{
    // O_NONBLOCK: opening must not wait for a carrier that may never come.
    // Opening a line another program set exclusive fails here with EBUSY.
    const int fd = ::open(endpoint.devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, errno};
    if (!::isatty(fd))
        return failed(fd, ENOTTY);
    // Exclusive mode does not stop root, and programs that lock serial
    // devices with flock never set it: the lock is taken before a single
    // byte or setting of the line is touched.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return failed(fd, errno == EWOULDBLOCK ? EBUSY : errno);
    // Root opens an exclusive line all the same; its owner still has it.
    int exclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0)
        return failed(fd, EBUSY);
    termios found{};
    if (::tcgetattr(fd, &found) != 0)
        return failed(fd, errno);
    termios line = found;
    if (!makeRawLine(line, endpoint.speed))
        return failed(fd, EINVAL);
    if (::ioctl(fd, TIOCEXCL) != 0)
        return failed(fd, errno);
    if (::tcsetattr(fd, TCSANOW, &line) != 0) {
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        return failed(fd, error);
    }
    return {std::make_unique<SerialLine>(fd, found), 0};
}

} // namespace commpro
