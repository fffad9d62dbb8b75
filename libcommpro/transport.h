/* SPDX-License-Identifier: LGPL-2.1-or-later */
// The transports under the call layer: one open line per link. Everything
// above them (frames, sequence numbers, time-outs) is written once; a line
// only moves bytes and honours the deadline it is given.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>
#include <termios.h>

namespace commpro
{

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

enum class IoStatus { Done, TimedOut, Closed, Failed };

struct ReceiveResult {
    IoStatus status = IoStatus::Failed;
    std::size_t count = 0;
};

// What a transport needs to open its line; each uses its own fields.
struct Endpoint {
    std::uint32_t ipv4 = 0; // host byte order
    std::uint16_t port = 0;
    std::string devicePath;
    speed_t speed = B9600;
};

// An open line. Destroying it gives the line back as it was found.
class Line
{
  public:
    virtual ~Line() = default;
    // Writes all of `bytes` or reports why not. Tries at least once even when
    // the deadline has passed.
    virtual IoStatus send(std::span<const std::uint8_t> bytes, Deadline deadline) = 0;
    // Reads what is there, waiting at most until the deadline; looks at least
    // once. Closed means the peer ended the line or the line hung up.
    virtual ReceiveResult receive(std::span<std::uint8_t> into, Deadline deadline) = 0;
    // Drops input that arrived before the session began.
    virtual void flush() = 0;
};

// A line, or the errno-style reason there is none.
struct OpenResult {
    std::unique_ptr<Line> line;
    int error = 0;
};

OpenResult openTcpLine(const Endpoint& endpoint, Deadline deadline);
// Fails at once with EBUSY when another link or program holds the device.
OpenResult openSerialLine(const Endpoint& endpoint);

// Shared by the transports: waits for `events` on fd until the deadline,
// restarting after signals with the time that is left. `revents` receives
// what the descriptor reported when it is Ready.
enum class WaitResult { Ready, TimedOut, Failed };
WaitResult waitForEvents(int fd, short events, Deadline deadline, short* revents = nullptr);
// The same wait in the terms of a send or receive: Done when the descriptor
// is ready, else the status the transfer ends with.
IoStatus waitForIo(int fd, short events, Deadline deadline, short* revents = nullptr);

// Writes all of `bytes` to the non-blocking fd with `writeSome` (write(2), or
// send(2) with the flags a socket needs), waiting until the descriptor takes
// more whenever it is full. Tries at least once even when the deadline has passed.
using WriteSome = ssize_t (*)(int fd, const void* data, std::size_t size);
IoStatus writeAll(int fd, std::span<const std::uint8_t> bytes, Deadline deadline,
                  WriteSome writeSome);

} // namespace commpro
