// SPDX-License-Identifier: GPL-3.0-or-later
// One client cannot starve the others: a client that sends faster than it
// reads cannot make the terminal grow, busy devices cannot take every
// descriptor from a quiet one, and a device whose store file is slow to
// write does not hold up the replies of the others.
#include "frame_client.h"
#include "libcommpro/frame.h"
#include "terminal/fleet.h"
#include "terminal/option_store.h"
#include "terminal/request_log.h"
#include "terminal/store_writer.h"
#include "terminal/tcp_server.h"
#include "terminal_process.h"

#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace quillon::testing;
using namespace quillon::terminal;
using commpro::Frame;
using commpro::FrameKind;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{

// A figure from /proc/PID/status in KiB ("VmRSS", "VmHWM"); -1 when absent.
long statusKb(pid_t pid, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// User and system time of a process so far, in clock ticks.
long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2)); // from the 3rd field on
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::stol(field);
    return ticks;
}

// Waits until the process has used no CPU for `quiet` (at most `limit`): what
// it had to work through is done, however busy the machine is.
void waitUntilIdle(pid_t pid, std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    long last = cpuTicks(pid);
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(quiet);
        const long now = cpuTicks(pid);
        if (now == last)
            return;
        last = now;
    }
}

// Sets an environment variable for the processes a test starts, and puts the
// old value back when it goes.
class ScopedEnvironment
{
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    static std::string current(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The value of an answered read, "" when the reply is not one.
std::string readValue(const std::optional<Frame>& reply)
{
    if (!reply || reply->code != 2000)
        return "";
    const std::string payload(reply->payload.begin(), reply->payload.end());
    const auto zero = payload.find('\0');
    return payload.substr(zero + 1, payload.find('\0', zero + 1) - zero - 1);
}

enum class Fate { Answered, Closed, Silent };

// What became of a request sent on `client`, within `limit`.
Fate fateOf(FrameClient& client, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    if (const auto reply = client.receive(limit))
        return reply->code == 2000 ? Fate::Answered : Fate::Silent;
    // receive() gives up on a closed connection at once, and on a silent one
    // only at the deadline.
    return Clock::now() < deadline ? Fate::Closed : Fate::Silent;
}

// --- a client that reads slowly ----------------------------------------------------

struct SlowReaderRow {
    const char* name;
    int readEveryMs; // 0: never reads
};

class SlowReader : public ::testing::TestWithParam<SlowReaderRow>
{
};

TEST_P(SlowReader, KeepsTheTerminalSmallAndTheOtherDeviceAnswering)
{
    const auto& row = GetParam();
    // Each read of the long value answers 18 bytes of request with about
    // 1 KiB: the replies of 2 MiB of requests would take over 100 MiB.
    constexpr std::size_t kRequestBytes = 2 << 20;
    constexpr long kGrowthLimitKb = 16 * 1024;
    const std::string value(1000, 'v');
    // A sanitizer's allocator holds freed memory back for a while; the figure
    // is about what the terminal itself keeps.
    const std::string asan = ScopedEnvironment::current("ASAN_OPTIONS");
    const ScopedEnvironment noQuarantine("ASAN_OPTIONS",
                                         (asan.empty() ? "" : asan + ":") + "quarantine_size_mb=0");
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--fleet", "2", "--listen", "127.0.1.1:0", "--idle-timeout", "0",
                                "--set", "APN=" + value}));
    const long before = statusKb(terminal.pid(), "VmRSS");
    ASSERT_GT(before, 0);

    FrameClient reader("127.0.1.1", terminal.port());
    ASSERT_TRUE(reader.connected());
    const int small = 16 * 1024; // keeps what waits in the reader's own socket small
    ::setsockopt(reader.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::fcntl(reader.fd(), F_SETFL, ::fcntl(reader.fd(), F_GETFL) | O_NONBLOCK);
    Bytes burst;
    for (std::uint16_t seq = 1; seq <= 64; ++seq) {
        const Bytes one = requestFrame(11, "APN", seq);
        burst.insert(burst.end(), one.begin(), one.end());
    }

    std::size_t sent = 0, at = 0, replies = 0, inOrder = 0;
    std::uint16_t expectedSeq = 1;
    commpro::FrameDecoder decoder(FrameKind::Reply);
    auto nextRead = Clock::now();
    const auto deadline = Clock::now() + 3s;
    while (Clock::now() < deadline) {
        pollfd p{reader.fd(), POLLOUT, 0};
        if (sent >= kRequestBytes)
            std::this_thread::sleep_for(2ms);
        else if (::poll(&p, 1, 2) == 1) {
            const ssize_t n =
                ::send(reader.fd(), burst.data() + at, burst.size() - at, MSG_NOSIGNAL);
            ASSERT_TRUE(n > 0 || errno == EAGAIN) << "the terminal dropped the reader";
            if (n > 0) {
                sent += std::size_t(n);
                at = (at + std::size_t(n)) % burst.size();
            }
        }
        if (row.readEveryMs == 0 || Clock::now() < nextRead)
            continue;
        nextRead = Clock::now() + std::chrono::milliseconds(row.readEveryMs);
        std::uint8_t buffer[16 * 1024];
        const ssize_t n = ::recv(reader.fd(), buffer, sizeof buffer, 0);
        if (n <= 0)
            continue;
        decoder.feed(std::span(buffer, std::size_t(n)));
        while (auto reply = decoder.next()) {
            ++replies;
            inOrder += reply->sequence == expectedSeq && readValue(reply) == value;
            expectedSeq = std::uint16_t(expectedSeq % 64 + 1);
        }
    }

    FrameClient neighbour("127.0.1.2", terminal.port());
    const auto answer = neighbour.exchange(11, "APN", 1);
    ASSERT_TRUE(answer) << "the other device did not answer";
    EXPECT_EQ(readValue(answer), value);

    // Whatever requests the terminal takes from the socket it answers at
    // once; once it has no more work, its peak shows what it ever held.
    waitUntilIdle(terminal.pid(), 300ms, 15s);
    const long growth = statusKb(terminal.pid(), "VmHWM") - before;
    EXPECT_LT(growth, kGrowthLimitKb) << "after " << sent << " bytes of requests";
    if (row.readEveryMs != 0) {
        EXPECT_GT(replies, 0u);
        EXPECT_EQ(inOrder, replies) << "replies lost, damaged or out of order";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SlowReader,
                         ::testing::Values(SlowReaderRow{"NeverReads", 0},
                                           SlowReaderRow{"ReadsALittleNowAndThen", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- descriptors shared among the devices ------------------------------------------

struct BudgetRow {
    const char* name;
    unsigned long openFiles; // the terminal's limit; 0: the test's own
    int devices;
    int busyDevices; // the first ones, which the sessions go to in turn
    int sessions;
    int maxServedPerDevice;
};

class DescriptorBudget : public ::testing::TestWithParam<BudgetRow>
{
};

// The address of the i-th device of a fleet from 127.0.1.1 on (i < 254).
std::string member(int i)
{
    return "127.0.1." + std::to_string(1 + i);
}

TEST_P(DescriptorBudget, BusyDevicesLeaveAQuietOneReachable)
{
    const auto& row = GetParam();
    TerminalProcess terminal;
    if (row.openFiles != 0)
        terminal.limitOpenFiles(row.openFiles);
    ASSERT_TRUE(terminal.start({"--fleet", std::to_string(row.devices), "--listen", "127.0.1.1:0",
                                "--idle-timeout", "0"}));

    std::vector<std::unique_ptr<FrameClient>> sessions;
    for (int i = 0; i < row.sessions; ++i) {
        sessions.push_back(
            std::make_unique<FrameClient>(member(i % row.busyDevices), terminal.port()));
        ASSERT_TRUE(sessions.back()->connected()) << i;
        sessions.back()->sendBytes(requestFrame(1, "", 1));
    }
    std::vector<int> served(std::size_t(row.busyDevices), 0);
    for (int i = 0; i < row.sessions; ++i) {
        const Fate fate = fateOf(*sessions[std::size_t(i)], 2s);
        // A session the device cannot take is closed at once, not left to
        // wait for a reply that never comes.
        EXPECT_NE(fate, Fate::Silent) << "session " << i;
        served[std::size_t(i % row.busyDevices)] += fate == Fate::Answered;
    }
    for (int device = 0; device < row.busyDevices; ++device) {
        EXPECT_GT(served[std::size_t(device)], 0) << member(device);
        EXPECT_LE(served[std::size_t(device)], row.maxServedPerDevice) << member(device);
    }

    FrameClient quiet(member(row.busyDevices), terminal.port());
    ASSERT_TRUE(quiet.connected());
    const auto reply = quiet.exchange(1, "", 1);
    ASSERT_TRUE(reply) << "the quiet device is unreachable";
    EXPECT_EQ(reply->code, 2000);
}

INSTANTIATE_TEST_SUITE_P(Rows, DescriptorBudget,
                         ::testing::Values(BudgetRow{"SixtyFourPerDevice", 0, 2, 1, 70, 64},
                                           // 150 files leave 130 for connections: three busy
                                           // devices could hold them all.
                                           BudgetRow{"FewDescriptorsForFourDevices", 150, 4, 3, 130,
                                                     64}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a slow store file ---------------------------------------------------------------

// Store file writes that wait until the test lets them go (at most 10 s),
// then succeed or fail as the test says.
class HeldFileWrites
{
  public:
    explicit HeldFileWrites(bool succeed) : succeed_(succeed) {}

    StoreFileWriter writer()
    {
        return [this](const std::string& path, const std::string& text) {
            std::unique_lock lock(mutex_);
            ++entered_;
            ++writes_[path];
            changed_.notify_all();
            changed_.wait_for(lock, 10s, [this] { return released_; });
            return succeed_ && replaceFileDurably(path, text);
        };
    }
    bool waitUntilWriting(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return entered_ > 0; });
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    int writesTo(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return writes_[path];
    }

  private:
    const bool succeed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    std::map<std::string, int> writes_;
    bool released_ = false;
};

// The terminal's TCP loop on a thread of the test, stopped and joined when
// it goes.
class LoopOnThread
{
  public:
    explicit LoopOnThread(const std::vector<std::unique_ptr<SimulatedDevice>>& devices)
    {
        int stop[2], ready[2];
        if (::pipe2(stop, O_CLOEXEC) != 0 || ::pipe2(ready, O_CLOEXEC) != 0)
            return;
        stopRead_ = stop[0];
        stopWrite_ = stop[1];
        readyRead_ = ready[0];
        readyOut_ = ::fdopen(ready[1], "w");
        settings_.stopFd = stopRead_;
        settings_.readyOut = readyOut_;
        settings_.fleet = true;
        thread_ = std::thread([this, &devices] { serveTcp(devices, journal_, settings_); });
        port_ = readPort();
    }
    ~LoopOnThread()
    {
        const char byte = 1;
        if (stopWrite_ >= 0) [[maybe_unused]]
            const auto ignored = ::write(stopWrite_, &byte, 1);
        if (thread_.joinable())
            thread_.join();
        for (int fd : {stopRead_, stopWrite_, readyRead_})
            if (fd >= 0)
                ::close(fd);
        if (readyOut_)
            std::fclose(readyOut_);
    }
    std::uint16_t port() const { return port_; }

  private:
    // From "listening 127.0.1.1:PORT devices=N", waiting at most 5 s.
    std::uint16_t readPort()
    {
        std::string line;
        char c = 0;
        pollfd p{readyRead_, POLLIN, 0};
        while (c != '\n' && ::poll(&p, 1, 5000) == 1 && ::read(readyRead_, &c, 1) == 1)
            line.push_back(c);
        const auto colon = line.find(':');
        return colon == std::string::npos ? 0 : std::uint16_t(std::atoi(line.c_str() + colon + 1));
    }

    RequestLog journal_;
    TcpSettings settings_;
    int stopRead_ = -1, stopWrite_ = -1, readyRead_ = -1;
    std::FILE* readyOut_ = nullptr;
    std::thread thread_;
    std::uint16_t port_ = 0;
};

struct HeldWriteRow {
    const char* name;
    const char* neighbour; // where another client reads APN meanwhile
    const char* neighbourReads;
    bool writeSucceeds;
};

class SlowStoreFile : public ::testing::TestWithParam<HeldWriteRow>
{
};

TEST_P(SlowStoreFile, HoldsUpOnlyTheWritersOwnReplies)
{
    const auto& row = GetParam();
    TemporaryDirectory dir;
    HeldFileWrites held(row.writeSucceeds);
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    devices.push_back(
        std::make_unique<SimulatedDevice>("127.0.1.1", dir.file("127.0.1.1"), held.writer()));
    devices.push_back(std::make_unique<SimulatedDevice>("127.0.1.2", dir.file("127.0.1.2")));
    devices[0]->store.preset("APN", "one");
    devices[1]->store.preset("APN", "two");
    const LoopOnThread loop(devices);
    ASSERT_NE(loop.port(), 0);

    FrameClient writer("127.0.1.1", loop.port());
    ASSERT_TRUE(writer.connected());
    // The read behind the write waits for it, and then sees it.
    Bytes both = requestFrame(12, "APN=new", 1);
    const Bytes read = requestFrame(11, "APN", 2);
    both.insert(both.end(), read.begin(), read.end());
    ASSERT_TRUE(writer.sendBytes(both));
    ASSERT_TRUE(held.waitUntilWriting(5s));

    FrameClient neighbour(row.neighbour, loop.port());
    const auto answer = neighbour.exchange(11, "APN", 1);
    EXPECT_TRUE(answer) << "the neighbour waited for the store file";
    EXPECT_EQ(readValue(answer), row.neighbourReads);
    EXPECT_FALSE(writer.receive(100ms)) << "a write answered before its file was written";

    held.release();
    const auto written = writer.receive(5s);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->sequence, 1);
    EXPECT_EQ(written->code, row.writeSucceeds ? 2000 : 2004);
    const auto after = writer.receive(5s);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->sequence, 2);
    EXPECT_EQ(readValue(after), row.writeSucceeds ? "new" : "one");

    std::vector<std::pair<std::string, std::string>> onDisk;
    ASSERT_TRUE(readOptionFile(dir.file("127.0.1.1"), true, onDisk, nullptr));
    if (row.writeSucceeds)
        EXPECT_EQ(onDisk, (std::vector<std::pair<std::string, std::string>>{{"APN", "new"}}));
    else
        EXPECT_TRUE(onDisk.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SlowStoreFile,
    ::testing::Values(HeldWriteRow{"OtherDeviceIsAnswered", "127.0.1.2", "two", true},
                      HeldWriteRow{"SameDeviceSeesTheOldValueUntilItIsStored", "127.0.1.1", "one",
                                   true},
                      HeldWriteRow{"FailedWriteKeepsTheOldValue", "127.0.1.1", "one", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreWriter, WritesWaitingForOneStoreShareOneFileWriteAndNoneIsLostAtTheEnd)
{
    TemporaryDirectory dir;
    HeldFileWrites held(true);
    OptionStore a(dir.file("a"), {}, held.writer());
    OptionStore b(dir.file("b"), {}, held.writer());
    std::vector<std::uint64_t> tickets;
    {
        StoreWriter writer;
        ASSERT_GE(writer.readyFd(), 0);
        writer.submit(a, {"K", "1"}, 1);
        ASSERT_TRUE(held.waitUntilWriting(5s));
        writer.submit(b, {"K", "b"}, 2);
        writer.submit(a, {"K", "2"}, 3);
        writer.submit(a, {"L", "3"}, 4);
        held.release();
        const auto deadline = Clock::now() + 5s;
        while (tickets.size() < 4 && Clock::now() < deadline) {
            pollfd p{writer.readyFd(), POLLIN, 0};
            ::poll(&p, 1, 100);
            for (const StoreWriter::Done& done : writer.takeDone()) {
                EXPECT_TRUE(done.stored) << done.ticket;
                tickets.push_back(done.ticket);
            }
        }
        // Handed over just before the end: written all the same.
        writer.submit(b, {"M", "4"}, 5);
    }
    // The oldest write's store goes first; a's two later writes wait together.
    EXPECT_EQ(tickets, (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(held.writesTo(dir.file("a")), 2);
    EXPECT_EQ(held.writesTo(dir.file("b")), 2);
    EXPECT_EQ(a.snapshot(), (std::map<std::string, std::string>{{"K", "2"}, {"L", "3"}}));
    OptionStore bOnDisk(dir.file("b"));
    ASSERT_TRUE(bOnDisk.load(nullptr));
    EXPECT_EQ(bOnDisk.snapshot(), (std::map<std::string, std::string>{{"K", "b"}, {"M", "4"}}));
}

} // namespace
