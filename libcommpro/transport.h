// The transports under the call layer: one table of functions per kind of
// line. Everything above them (frames, sequence numbers, time-outs) is written
// once; a transport only moves bytes and honours the deadline it is given.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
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

struct TransportOps {
    // A connected, non-blocking descriptor, or -1.
    int (*open)(const Endpoint& endpoint, Deadline deadline);
    // Writes all of `bytes` or reports why not. Tries at least once even when
    // the deadline has passed.
    IoStatus (*send)(int fd, std::span<const std::uint8_t> bytes, Deadline deadline);
    // Reads what is there, waiting at most until the deadline; looks at least
    // once. Closed means the peer ended the line.
    ReceiveResult (*receive)(int fd, std::span<std::uint8_t> into, Deadline deadline);
    // Drops input that arrived before the session began.
    void (*flush)(int fd);
    void (*close)(int fd);
};

extern const TransportOps kTcpTransport;
extern const TransportOps kSerialTransport;

// Shared by the transports: waits for `events` on fd until the deadline,
// restarting after signals with the time that is left.
enum class WaitResult { Ready, TimedOut, Failed };
WaitResult waitForEvents(int fd, short events, Deadline deadline);

} // namespace commpro
