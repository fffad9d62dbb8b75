// SPDX-License-Identifier: GPL-3.0-or-later
// What a flood of false headers costs the simulated terminal. A false header
// is a valid-looking frame start that claims the largest payload: the decoder
// waits for a whole frame's worth of bytes, checks its CRC, finds it wrong and
// moves on by one byte to the next header, so every 12 bytes of flood cost
// one CRC over about 1 KiB.
//
// Reported, in one run:
//   1. the terminal's decoder (the same scan quillon-terminal runs on every
//      byte it receives): CPU ms per MiB of flood with the bitwise CRC the
//      codec used before (a copy kept below as the baseline) and with the
//      shared table-driven CRC, and their ratio;
//   2. the real quillon-terminal process: its CPU ms per MiB of flood sent
//      over loopback, every 256 KiB followed by a real request that must
//      still be answered. QUILLON_TERMINAL=path runs another build of it
//      (e.g. one built before the table, for the process-level "before").
#include "crc_by_definition.h"
#include "libcommpro/frame.h"
#include "terminal_process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using quillon::testing::crcByDefinition;
using quillon::testing::TerminalProcess;

namespace
{

constexpr std::size_t kMiB = 1 << 20;
constexpr int kRepeats = 5;

Bytes falseHeaders(std::size_t size)
{
    const Bytes header{commpro::kMagic0,
                       commpro::kMagic1,
                       commpro::kFrameVersion,
                       std::uint8_t(commpro::FrameKind::Request),
                       0,
                       0,
                       0,
                       0,
                       11,
                       0,
                       std::uint8_t(commpro::kMaxPayload & 0xFF),
                       std::uint8_t(commpro::kMaxPayload >> 8)};
    Bytes flood;
    flood.reserve(size + header.size());
    while (flood.size() < size)
        flood.insert(flood.end(), header.begin(), header.end());
    flood.resize(size);
    return flood;
}

double processCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU ms to scan `flood` fed in the terminal's read size, as the terminal's
// session does.
double decodeCpuMs(const Bytes& flood, commpro::FrameChecksum checksum)
{
    commpro::FrameDecoder decoder(commpro::FrameKind::Request, checksum);
    std::size_t frames = 0;
    const double start = processCpuMs();
    for (std::size_t at = 0; at < flood.size(); at += 4096) {
        decoder.feed(std::span(flood).subspan(at, std::min<std::size_t>(4096, flood.size() - at)));
        while (decoder.next())
            ++frames;
    }
    const double spent = processCpuMs() - start;
    if (frames != 0)
        std::fprintf(stderr, "unexpected: %zu frames decoded from the flood\n", frames);
    return spent;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// utime + stime of a process in ms, from /proc.
double childCpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoul(field);
        if (i == 15)
            stime = std::stoul(field);
    }
    return double(utime + stime) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

int connectTo(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const Bytes& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

// Waits (at most `limitMs`) for the reply to sequence `seq`.
bool awaitReply(int fd, std::uint16_t seq, int limitMs)
{
    commpro::FrameDecoder decoder(commpro::FrameKind::Reply);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        while (auto frame = decoder.next())
            if (frame->sequence == seq)
                return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
            return false;
        std::uint8_t buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        decoder.feed(std::span(buffer, std::size_t(n)));
    }
}

// The real terminal's CPU per MiB of flood, or a negative value on failure.
// The flood goes in blocks, each followed by a real request that must be
// answered: the terminal stays responsive, and the connection completes a
// request often enough not to be closed as idle.
double terminalCpuMsPerMiB(const Bytes& flood)
{
    constexpr std::size_t kBlock = 256 * 1024;
    TerminalProcess terminal;
    std::string error;
    if (!terminal.start({"--listen", "127.0.0.1:0"}, &error)) {
        std::fprintf(stderr, "cannot start the terminal: %s\n", error.c_str());
        return -1;
    }
    const int fd = connectTo(terminal.port());
    if (fd < 0)
        return -1;
    const double before = childCpuMs(terminal.pid());
    bool answered = true;
    std::uint16_t seq = 0;
    for (std::size_t at = 0; answered && at < flood.size(); at += kBlock) {
        Bytes burst(flood.begin() + std::ptrdiff_t(at),
                    flood.begin() + std::ptrdiff_t(std::min(flood.size(), at + kBlock)));
        // The last false headers wait for bytes that never come; padding
        // without a magic byte lets the scan reach the real frame.
        burst.insert(burst.end(), commpro::kMaxFrameSize, 0);
        const Bytes real = commpro::encodeFrame({commpro::FrameKind::Request, 0, ++seq, 1, {}});
        burst.insert(burst.end(), real.begin(), real.end());
        answered = sendAll(fd, burst) && awaitReply(fd, seq, 120000);
    }
    const double after = childCpuMs(terminal.pid());
    ::close(fd);
    terminal.stop();
    if (!answered) {
        std::fprintf(stderr, "the terminal did not answer behind the flood\n");
        return -1;
    }
    return (after - before) / (double(flood.size()) / double(kMiB));
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QUILLON_TERMINAL", QUILLON_TERMINAL_PATH, 0);
    const std::size_t mib = argc > 1 ? std::size_t(std::atoi(argv[1])) : 4;
    const Bytes flood = falseHeaders(mib * kMiB);

    // Same CRC on both sides, or the comparison means nothing.
    const Bytes sample = falseHeaders(4096);
    if (crcByDefinition(sample) != commpro::crc16CcittFalse(sample)) {
        std::fprintf(stderr, "the baseline and the shared CRC disagree\n");
        return 1;
    }

    std::vector<double> bitwise, table;
    for (int i = 0; i < kRepeats; ++i) { // interleaved: load elsewhere hits both alike
        bitwise.push_back(decodeCpuMs(flood, crcByDefinition) / double(mib));
        table.push_back(decodeCpuMs(flood, commpro::crc16CcittFalse) / double(mib));
    }
    std::vector<double> process;
    for (int i = 0; i < 3; ++i)
        process.push_back(terminalCpuMsPerMiB(flood));

    std::printf("false-header flood, %zu MiB per run, median of %d (decoder) and 3 (process)\n",
                mib, kRepeats);
    std::printf("  decoder, bitwise CRC (before): %8.1f ms CPU per MiB\n", median(bitwise));
    std::printf("  decoder, table CRC (after):    %8.1f ms CPU per MiB\n", median(table));
    std::printf("  after / before:                %8.3f\n", median(table) / median(bitwise));
    std::printf("  quillon-terminal process:      %8.1f ms CPU per MiB (%s)\n", median(process),
                std::getenv("QUILLON_TERMINAL"));
    return median(process) < 0 ? 1 : 0;
}
