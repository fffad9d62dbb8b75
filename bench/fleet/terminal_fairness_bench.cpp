// SPDX-License-Identifier: GPL-3.0-or-later
// Whether one client of a quillon-terminal fleet can starve the others. Two
// figures, each against a baseline measured in the same run:
//   1. a slow reader: a client of device 1 sends reads of a 1000-byte value
//      (18 bytes of request, about 1 KiB of reply each) as fast as the
//      terminal takes them and reads the replies slowly (16 KiB every
//      10 ms). Reported: the terminal's peak resident memory against its
//      memory at rest, and device 2's round trip meanwhile against its round
//      trip alone;
//   2. a write flood: connections to device 1 write an option to its store
//      file one after the other (each write synced to disk before its
//      reply). Reported: device 2's round trip meanwhile against its round
//      trip alone, and the writes per second device 1 completed.
// QUILLON_TERMINAL=path measures another build of the terminal (e.g. one
// from before a change). Loopback only; every wait is bounded.
//   terminal_fairness_bench [SECONDS_PER_PHASE] [WRITERS]
#include "frame_client.h"
#include "libcommpro/frame.h"
#include "terminal_process.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using quillon::testing::FrameClient;
using quillon::testing::requestFrame;
using quillon::testing::TerminalProcess;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace
{

const std::string kLongValue(1000, 'v');

// A figure from /proc/PID/status in KiB ("VmRSS", "VmHWM"); -1 when absent.
long statusKb(pid_t pid, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

struct RoundTrips {
    std::vector<double> ms;
    int unanswered = 0;

    double median() const { return percentile(ms, 0.5); }
    double p99() const { return percentile(ms, 0.99); }
};

// One read on `client`, timed; false when no answer came within 5 s.
bool timedRead(FrameClient& client, std::uint16_t seq, RoundTrips& into)
{
    const auto start = Clock::now();
    const auto reply = client.exchange(11, "APN", seq);
    if (!reply || reply->code != 2000) {
        ++into.unanswered;
        return false;
    }
    into.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return true;
}

// Round trips of device 2 (on its own connection) until `until`, one every
// `gap`; at most `count` of them.
RoundTrips measureNeighbour(std::uint16_t port, Clock::time_point until,
                            std::chrono::milliseconds gap, int count)
{
    RoundTrips trips;
    FrameClient neighbour("127.0.1.2", port);
    for (int i = 0; Clock::now() < until && i < count; ++i) {
        if (!timedRead(neighbour, std::uint16_t(i + 1), trips))
            break; // an unanswered read leaves the connection out of step
        std::this_thread::sleep_for(gap);
    }
    return trips;
}

bool startTerminal(TerminalProcess& terminal, std::vector<std::string> extra)
{
    std::vector<std::string> arguments{"--fleet",        "2", "--listen", "127.0.1.1:0",
                                       "--idle-timeout", "0"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::string error;
    if (terminal.start(arguments, &error))
        return true;
    std::fprintf(stderr, "terminal_fairness_bench: cannot start the terminal: %s\n", error.c_str());
    return false;
}

void printTrips(const char* label, const RoundTrips& trips, const RoundTrips& alone)
{
    std::printf("  %-26s median %7.3f ms  p99 %8.3f ms  (%zu reads, %d unanswered)"
                "  median x%.2f, p99 x%.2f of alone\n",
                label, trips.median(), trips.p99(), trips.ms.size(), trips.unanswered,
                trips.median() / alone.median(), trips.p99() / alone.p99());
}

// --- 1. slow reader -------------------------------------------------------------------

// Sends reads of the long value without waiting and reads 16 KiB of replies
// every 10 ms, until `stop`. At most `maxRequestBytes` of requests go out.
void slowReader(std::uint16_t port, const std::atomic<bool>& stop, std::size_t maxRequestBytes,
                std::size_t& repliesTaken)
{
    FrameClient reader("127.0.1.1", port);
    if (!reader.connected())
        return;
    ::fcntl(reader.fd(), F_SETFL, ::fcntl(reader.fd(), F_GETFL) | O_NONBLOCK);
    Bytes burst;
    for (std::uint16_t seq = 1; seq <= 64; ++seq) {
        const Bytes one = requestFrame(11, "APN", seq);
        burst.insert(burst.end(), one.begin(), one.end());
    }
    commpro::FrameDecoder decoder(commpro::FrameKind::Reply);
    std::size_t sent = 0, at = 0;
    auto nextRead = Clock::now();
    while (!stop) {
        pollfd p{reader.fd(), POLLOUT, 0};
        if (sent < maxRequestBytes && ::poll(&p, 1, 2) == 1) {
            const ssize_t n =
                ::send(reader.fd(), burst.data() + at, burst.size() - at, MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN)
                return; // dropped by the terminal
            if (n > 0) {
                sent += std::size_t(n);
                at = (at + std::size_t(n)) % burst.size();
            }
        } else {
            std::this_thread::sleep_for(2ms);
        }
        if (Clock::now() < nextRead)
            continue;
        nextRead = Clock::now() + 10ms;
        std::uint8_t buffer[16 * 1024];
        const ssize_t n = ::recv(reader.fd(), buffer, sizeof buffer, 0);
        if (n == 0)
            return;
        if (n < 0)
            continue;
        decoder.feed(std::span(buffer, std::size_t(n)));
        while (decoder.next())
            ++repliesTaken;
    }
}

bool slowReaderPhase(std::chrono::seconds length)
{
    TerminalProcess terminal;
    if (!startTerminal(terminal, {"--set", "APN=" + kLongValue}))
        return false;
    const RoundTrips alone = measureNeighbour(terminal.port(), Clock::now() + 2s, 2ms, 300);
    const long restKb = statusKb(terminal.pid(), "VmRSS");

    std::atomic<bool> stop{false};
    std::size_t replies = 0;
    std::thread reader(slowReader, terminal.port(), std::cref(stop), std::size_t(64) << 20,
                       std::ref(replies));
    std::this_thread::sleep_for(200ms); // the reader's backlog builds up first
    const RoundTrips beside =
        measureNeighbour(terminal.port(), Clock::now() + length, 20ms, 100000);
    const long peakKb = statusKb(terminal.pid(), "VmHWM");
    stop = true;
    reader.join();

    std::printf(
        "slow reader (%lld s; reads of a 1000-byte value; replies taken 16 KiB per 10 ms)\n",
        static_cast<long long>(length.count()));
    std::printf("  terminal memory: %.1f MiB at rest, peak %.1f MiB = x%.2f of rest  "
                "(%zu replies taken)\n",
                double(restKb) / 1024, double(peakKb) / 1024, double(peakKb) / double(restKb),
                replies);
    printTrips("device 2 alone:", alone, alone);
    printTrips("device 2 beside it:", beside, alone);
    return true;
}

// --- 2. write flood -------------------------------------------------------------------

// `writers` connections to device 1, each writing APN again as soon as its
// last write is answered, until `stop`. Counts the answered writes.
void writeFlood(std::uint16_t port, int writers, const std::atomic<bool>& stop,
                std::atomic<long>& written)
{
    std::vector<std::unique_ptr<FrameClient>> clients;
    std::vector<std::uint16_t> seqs(std::size_t(writers), 0);
    for (int i = 0; i < writers; ++i) {
        clients.push_back(std::make_unique<FrameClient>("127.0.1.1", port));
        if (!clients.back()->connected())
            return;
    }
    const auto send = [&](std::size_t i) {
        const std::string option =
            "APN=flood-" + std::to_string(i) + "-" + std::to_string(seqs[i] + 1);
        clients[i]->sendBytes(requestFrame(12, option, ++seqs[i]));
    };
    for (std::size_t i = 0; i < clients.size(); ++i)
        send(i);
    while (!stop) {
        std::vector<pollfd> set;
        for (const auto& client : clients)
            set.push_back({client->fd(), POLLIN, 0});
        if (::poll(set.data(), set.size(), 50) <= 0)
            continue;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (!(set[i].revents & POLLIN))
                continue;
            const auto reply = clients[i]->receive(1000ms);
            if (!reply)
                continue;
            written += reply->code == 2000;
            send(i);
        }
    }
}

bool writeFloodPhase(std::chrono::seconds length, int writers)
{
    const std::string storeDir =
        (std::filesystem::temp_directory_path() / ("fairness-bench-" + std::to_string(::getpid())))
            .string();
    TerminalProcess terminal;
    if (!startTerminal(terminal, {"--store", storeDir, "--set", "APN=start"}))
        return false;
    const RoundTrips alone = measureNeighbour(terminal.port(), Clock::now() + 2s, 2ms, 300);

    std::atomic<bool> stop{false};
    std::atomic<long> written{0};
    std::thread flood(writeFlood, terminal.port(), writers, std::cref(stop), std::ref(written));
    std::this_thread::sleep_for(200ms);
    const long writtenBefore = written;
    const auto start = Clock::now();
    const RoundTrips beside =
        measureNeighbour(terminal.port(), Clock::now() + length, 20ms, 100000);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long writes = written - writtenBefore;
    stop = true;
    flood.join();
    terminal.stop();
    std::filesystem::remove_all(storeDir);

    std::printf("write flood (%lld s; %d connections writing to device 1's store file in %s)\n",
                static_cast<long long>(length.count()), writers,
                std::filesystem::temp_directory_path().c_str());
    std::printf("  device 1 completed %.0f writes/s\n", double(writes) / seconds);
    printTrips("device 2 alone:", alone, alone);
    printTrips("device 2 during the flood:", beside, alone);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QUILLON_TERMINAL", QUILLON_TERMINAL_PATH, 0);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 4;
    const int writers = argc > 2 ? std::atoi(argv[2]) : 8;
    if (seconds < 1 || seconds > 600 || writers < 1 || writers > 1000) {
        std::fprintf(stderr, "usage: terminal_fairness_bench [SECONDS_PER_PHASE] [WRITERS]\n");
        return 2;
    }
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    std::printf("terminal_fairness_bench: %s, %u cores (load average %.2f %.2f %.2f)\n",
                std::getenv("QUILLON_TERMINAL"), std::thread::hardware_concurrency(), load[0],
                load[1], load[2]);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool ok = slowReaderPhase(std::chrono::seconds(seconds)) &&
                    writeFloodPhase(std::chrono::seconds(seconds), writers);
    return ok ? 0 : 1;
}
