// Measures the device library on loopback and compares it with a bare TCP
// ping-pong of the same sizes measured in the same run:
//   1. read-option round trip: median and p99 over 10,000 calls, and the ratio
//      to the bare ping-pong (goal: median <= 0.2 ms and <= 3x);
//   2. time-out accuracy: an unanswered request returns within time-out + 5 %;
//   3. connect bound: a listener whose accept queue is full (SYN unanswered)
//      makes KAVEL_INIT give up within 3.1 s, and a listener that accepts but
//      never answers within the 1 s session-open wait;
//   4. hung-up serial line: the far end of a pseudo-terminal closes while a
//      call waits for its reply; wall and CPU time of that call until it
//      returns (goal: link lost at once, not a busy wait until the time-out).
#include "libcommpro/commpro.h"
#include "terminal_process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;
using quillon::testing::TerminalProcess;

namespace
{

constexpr int kCalls = 10000;
constexpr int kWarmUp = 500;
constexpr std::size_t kRequestBytes = 18; // frame of a read of "APN"
constexpr std::size_t kReplyBytes = 24;   // frame of its reply "APN\0cmnet\0"

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Summary {
    double median;
    double p99;
    double max;
};

Summary summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100], samples.back()};
}

int loopbackListener(int backlog, std::uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, backlog);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    return fd;
}

int connectLoopback(std::uint16_t port, bool blocking)
{
    const int fd =
        ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

bool exactly(int fd, std::uint8_t* data, std::size_t size, bool reading)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = reading ? ::recv(fd, data + done, size - done, 0)
                                  : ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// Library calls and bare ping-pongs run in alternating blocks, so that a burst
// of load from elsewhere on the machine hits both series alike.
struct RoundTrips {
    std::vector<double> library;
    std::vector<double> bare;
};

bool timeLibraryCall(std::int32_t handle, std::vector<double>* samples)
{
    char buffer[200] = "APN";
    std::uint16_t word = COMMPRO_CMD_READ_OPTION;
    const auto start = Clock::now();
    KAVEL_SENDCMD(handle, &word, buffer, sizeof buffer, 4, 1000);
    const auto elapsed = Clock::now() - start;
    if (samples)
        samples->push_back(ms(elapsed));
    return word == COMMPRO_STATUS_OK;
}

bool timeBareExchange(int fd, std::vector<double>* samples)
{
    std::uint8_t request[kRequestBytes] = {};
    std::uint8_t reply[kReplyBytes];
    const auto start = Clock::now();
    const bool ok =
        exactly(fd, request, sizeof request, false) && exactly(fd, reply, sizeof reply, true);
    if (samples)
        samples->push_back(ms(Clock::now() - start));
    return ok;
}

// The same exchange without the library: a forked echo server that reads a
// request's worth of bytes and writes a reply's worth back.
pid_t startBareServer(std::uint16_t& port)
{
    const int listener = loopbackListener(4, port);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::accept(listener, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::uint8_t request[kRequestBytes];
        std::uint8_t reply[kReplyBytes] = {};
        while (exactly(fd, request, sizeof request, true) &&
               exactly(fd, reply, sizeof reply, false)) {
        }
        ::_exit(0);
    }
    ::close(listener);
    return child;
}

RoundTrips roundTrips(std::uint16_t terminalPort)
{
    RoundTrips result;
    const std::int32_t handle = KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", terminalPort, 0, 0, 0);
    std::uint16_t barePort = 0;
    const pid_t server = startBareServer(barePort);
    const int fd = connectLoopback(barePort, true);
    bool ok = handle > 0;
    for (int i = 0; ok && i < kWarmUp; ++i)
        ok = timeLibraryCall(handle, nullptr) && timeBareExchange(fd, nullptr);
    constexpr int kBlock = 500;
    for (int done = 0; ok && done < kCalls; done += kBlock) {
        for (int i = 0; ok && i < kBlock; ++i)
            ok = timeLibraryCall(handle, &result.library);
        for (int i = 0; ok && i < kBlock; ++i)
            ok = timeBareExchange(fd, &result.bare);
    }
    ::close(fd);
    ::waitpid(server, nullptr, 0);
    KAVEL_CLOSE(handle);
    return result;
}

void timeOutAccuracy(std::uint16_t port)
{
    const std::int32_t handle = KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, 0, 0);
    if (handle <= 0) {
        std::printf("time-out: no link\n");
        return;
    }
    std::printf("\n2. time-out accuracy (request never answered)\n");
    for (const auto& [timeoutMs, repeats] :
         {std::pair{10, 20}, std::pair{100, 20}, std::pair{1000, 5}}) {
        std::vector<double> samples;
        char buffer[200] = "APN";
        for (int i = 0; i < repeats; ++i) {
            std::uint16_t word = COMMPRO_CMD_READ_OPTION;
            const auto start = Clock::now();
            KAVEL_SENDCMD(handle, &word, buffer, sizeof buffer, 4, timeoutMs);
            samples.push_back(ms(Clock::now() - start));
            if (word != COMMPRO_STATUS_TIMEOUT)
                std::printf("   unexpected status %u\n", unsigned(word));
        }
        const Summary s = summarise(samples);
        const double overshoot = (s.max - timeoutMs) / timeoutMs * 100.0;
        std::printf(
            "   time-out %5d ms x%2d: median %8.3f ms, max %8.3f ms, worst overshoot %+.2f %% %s\n",
            timeoutMs, repeats, s.median, s.max, overshoot,
            overshoot <= 5.0 ? "(within +5 %)" : "(OVER +5 %)");
    }
    KAVEL_CLOSE(handle);
}

void connectBound()
{
    std::printf("\n3. connect bound\n");
    // backlog 0: the kernel queues one finished handshake; fill it, then keep
    // adding clients until one is left hanging (its SYN unanswered).
    std::uint16_t port = 0;
    const int listener = loopbackListener(0, port);
    std::vector<int> fillers;
    bool full = false;
    for (int i = 0; i < 16 && !full; ++i) {
        const int fd = connectLoopback(port, false);
        fillers.push_back(fd);
        pollfd p{fd, POLLOUT, 0};
        full = ::poll(&p, 1, 200) == 0;
    }
    std::printf("   accept queue %s after %zu clients\n",
                full ? "full (SYN unanswered)" : "NEVER full (loopback answered every SYN)",
                fillers.size());
    auto start = Clock::now();
    std::int32_t handle = KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, 0, 0);
    double elapsed = ms(Clock::now() - start);
    std::printf("   KAVEL_INIT on the full listener: handle %d after %.1f ms (bound 3100 ms: %s)\n",
                handle, elapsed, elapsed <= 3100 ? "kept" : "EXCEEDED");
    for (int fd : fillers)
        ::close(fd);
    ::close(listener);

    // A listener that never accepts still completes handshakes while its
    // queue has room, so the connect succeeds and the session open goes unanswered.
    const int silent = loopbackListener(16, port);
    start = Clock::now();
    handle = KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, 0, 0);
    elapsed = ms(Clock::now() - start);
    std::printf("   KAVEL_INIT on a silent listener: handle %d after %.1f ms (bound ~1000 ms + a "
                "few: %s)\n",
                handle, elapsed, elapsed <= 1050 ? "kept" : "EXCEEDED");
    ::close(silent);
}

double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void hungUpSerialWait()
{
    std::printf("\n4. hung-up serial line (far end closes 100 ms into a 2000 ms call)\n");
    TerminalProcess terminal;
    std::string error;
    if (!terminal.start({"--serial", "--no-reply", "11"}, &error)) {
        std::printf("   no pseudo-terminal: %s\n", error.c_str());
        return;
    }
    ::setenv("COMMPRO_COM7", terminal.serialPath().c_str(), 1);
    const std::int32_t handle = KAVEL_INIT(COMMPRO_MODULE_SERIAL, "COM7", 1, 115200, 0, 0);
    ::unsetenv("COMMPRO_COM7");
    if (handle <= 0) {
        std::printf("   no link\n");
        return;
    }
    std::thread hangUp([&terminal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        terminal.stop();
    });
    char buffer[200] = "APN";
    std::uint16_t word = COMMPRO_CMD_READ_OPTION;
    const double cpuStart = threadCpuMs();
    const auto start = Clock::now();
    KAVEL_SENDCMD(handle, &word, buffer, sizeof buffer, 4, 2000);
    const double wall = ms(Clock::now() - start);
    const double cpu = threadCpuMs() - cpuStart;
    hangUp.join();
    std::printf("   status %u after %.1f ms, %.1f ms of CPU (goal: 3003 within a few ms of the "
                "hang-up: %s)\n",
                unsigned(word), wall, cpu,
                word == COMMPRO_STATUS_LINK_LOST && wall < 200 ? "met" : "NOT met");
    KAVEL_CLOSE(handle);
}

} // namespace

int main()
{
    ::setenv("QUILLON_TERMINAL", QUILLON_TERMINAL_PATH, 0);
    TerminalProcess terminal;
    std::string error;
    if (!terminal.start({"--listen", "127.0.0.1:0", "--set", "APN=cmnet"}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto [library, bare] = roundTrips(terminal.port());
    if (library.size() != std::size_t(kCalls) || bare.size() != std::size_t(kCalls)) {
        std::fprintf(stderr, "round trips incomplete\n");
        return 1;
    }
    const Summary lib = summarise(library);
    const Summary raw = summarise(bare);
    std::printf(
        "1. read-option round trip on loopback, %d calls (%zu-byte request, %zu-byte reply)\n",
        kCalls, kRequestBytes, kReplyBytes);
    std::printf("   library + terminal: median %.4f ms, p99 %.4f ms, max %.3f ms\n", lib.median,
                lib.p99, lib.max);
    std::printf("   bare TCP ping-pong: median %.4f ms, p99 %.4f ms, max %.3f ms\n", raw.median,
                raw.p99, raw.max);
    std::printf("   ratio: median %.2fx, p99 %.2fx (goal: median <= 0.2 ms and <= 3x: %s)\n",
                lib.median / raw.median, lib.p99 / raw.p99,
                lib.median <= 0.2 && lib.median / raw.median <= 3.0 ? "met" : "NOT met");
    terminal.stop();

    TerminalProcess silent;
    if (!silent.start({"--listen", "127.0.0.1:0", "--no-reply", "11"}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    timeOutAccuracy(silent.port());
    silent.stop();

    connectBound();
    hungUpSerialWait();
    return 0;
}
