// SPDX-License-Identifier: GPL-3.0-or-later
// A fleet of simulated devices in one quillon-terminal: each device on its
// own loopback address with its own options and faults, restarts that drop
// links for a while, and many clients at once on one thread.
#include "frame_client.h"
#include "libcommpro/frame.h"
#include "terminal_process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace quillon::testing;
using commpro::Frame;
using commpro::FrameKind;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

namespace
{

// A client of one device that numbers its own requests.
class Client : public FrameClient
{
  public:
    using FrameClient::FrameClient;

    // Numbers requests from 1 by incrementing before use. This overload hides the three-argument
    // one of the base class, hence the qualified call.
    std::optional<Frame> exchange(std::uint16_t code, const std::string& text)
    {
        return FrameClient::exchange(code, text, ++seq_);
    }
    // The reply payload is key, NUL, value, NUL. For "APN\0kept\0" the first NUL is at 3 and the
    // second at 8, so the result is substr(4, 4), "kept". A missing reply or a code other than
    // 2000 gives nullopt, which callers can tell from an empty value.
    std::optional<std::string> read(const std::string& key)
    {
        const auto reply = exchange(11, key);
        if (!reply || reply->code != 2000)
            return std::nullopt;
        const std::string payload(reply->payload.begin(), reply->payload.end());
        const auto zero = payload.find('\0');
        return payload.substr(zero + 1, payload.find('\0', zero + 1) - zero - 1);
    }
    // Whether the terminal closed this connection within `limit`.
    bool closedByDevice(std::chrono::milliseconds limit)
    {
        pollfd p{fd(), POLLIN, 0};
        // A time-out (0) and a poll error (-1) both count as not closed.
        if (::poll(&p, 1, int(limit.count())) <= 0)
            return false;
        std::uint8_t byte;
        // An orderly close gives 0 and a reset gives -1. A waiting data byte would be consumed and
        // reported as still open, so call this with no reply outstanding.
        return ::recv(fd(), &byte, 1, 0) <= 0;
    }

  private:
    std::uint16_t seq_ = 0;
};

// The address of the i-th device of a fleet that starts at 127.0.2.1.
std::string fleetMember(int i)
{
    const int offset = 1 + i;
    return "127.0." + std::to_string(2 + offset / 256) + "." + std::to_string(offset % 256);
}

// Linux keeps one directory per thread under /proc/<pid>/task, so counting entries counts threads.
// The process must still be running, or the iterator throws.
int threadCount(pid_t pid)
{
    int count = 0;
    const std::string path = "/proc/" + std::to_string(pid) + "/task";
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path))
        ++count;
    return count;
}

// --- each device its own ---------------------------------------------------------

struct DeviceRow {
    const char* address;
    // 0 means the row sends no write at all.
    std::uint16_t writeStatus; // of "APN=<address>"
    const char* apnAfter;      // "" = no such option
};

// All rows share one terminal process and one journal, so entries of earlier rows are still there
// when a later row looks. Each row must therefore filter by its own address.
class FleetDevices : public ::testing::TestWithParam<DeviceRow>
{
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TemporaryDirectory;
        terminal_ = new TerminalProcess;
        ASSERT_TRUE(
            terminal_->start({"--fleet", "4", "--listen", "127.0.1.1:0", "--journal",
                              dir_->file("journal"), "--fail-write-on", "127.0.1.3:APN", "--set-on",
                              "127.0.1.4:APN=preset-4", "--set", "ConnectMODEM=1"}));
        EXPECT_NE(terminal_->readyLine().find("devices=4"), std::string::npos);
    }
    static void TearDownTestSuite()
    {
        // The terminal goes before the directory that holds its journal.
        delete terminal_;
        delete dir_;
    }
    static TemporaryDirectory* dir_;
    static TerminalProcess* terminal_;
};

TemporaryDirectory* FleetDevices::dir_ = nullptr;
TerminalProcess* FleetDevices::terminal_ = nullptr;

TEST_P(FleetDevices, KeepTheirOwnOptionsAndFaultsAndAreNamedInTheJournal)
{
    const auto& row = GetParam();
    Client client(row.address, terminal_->port());
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.read("ConnectMODEM"), "1"); // the common preset
    // The row without a write must leave its preset alone, since a write would replace the value
    // it is there to show.
    if (row.writeStatus != 0) {
        // The value written is the device's own address, so an option that ended up in another
        // device's store would show as a wrong address there.
        const auto reply = client.exchange(12, std::string("APN=") + row.address);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->code, row.writeStatus);
    }
    // Where the write was refused with 2004 the read yields nothing, which value_or turns into the
    // "" of the table.
    const auto apn = client.read("APN");
    EXPECT_EQ(apn.value_or(""), row.apnAfter);

    const std::string address = row.address;
    // Another process writes the journal, so the line may appear a little after the reply; waiting
    // avoids a race. Command 11 is the read sent just above.
    EXPECT_TRUE(waitForLine(dir_->file("journal"), [&](const std::string& line) {
        return journalEvent(line) == "reply" && journalField(line, "cmd") == "11" &&
               journalField(line, "addr") == address;
    }));
    // Goes over the lines of all devices so far, not just this row's: each non-empty one has to
    // name an address.
    for (const std::string& line : readLines(dir_->file("journal"))) {
        if (!line.empty()) {
            EXPECT_FALSE(journalField(line, "addr").empty()) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FleetDevices,
                         ::testing::Values(DeviceRow{"127.0.1.1", 2000, "127.0.1.1"},
                                           DeviceRow{"127.0.1.2", 2000, "127.0.1.2"},
                                           DeviceRow{"127.0.1.3", 2004, ""},
                                           DeviceRow{"127.0.1.4", 0, "preset-4"}),
                         [](const auto& info) {
                             std::string name = info.param.address;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(Fleet, AddressBeyondTheFleetIsNotServed)
{
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--fleet", "2", "--listen", "127.0.1.1:0"}));
    int error = 0;
    EXPECT_LT(connectTo("127.0.1.3", terminal.port(), &error), 0);
    EXPECT_EQ(error, ECONNREFUSED);
}

// --- restart ---------------------------------------------------------------------

class FleetRestart : public ::testing::TestWithParam<bool> // with a store directory
{
};

TEST_P(FleetRestart, DropsLinksRefusesNewOnesThenComesBackWithItsOptions)
{
    const bool withStore = GetParam();
    TemporaryDirectory dir;
    // The 800 ms outage has to be long enough for the refused connection and the neighbour's
    // exchange below to fall inside it.
    std::vector<std::string> arguments{"--fleet",      "2",   "--listen",  "127.0.1.1:0",
                                       "--restart-ms", "800", "--journal", dir.file("journal")};
    if (withStore)
        arguments.insert(arguments.end(), {"--store", dir.file("stores")});
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start(arguments));
    const std::uint16_t port = terminal.port();

    // Two links to the device that restarts and one to its neighbour, to tell a restart of one
    // device from a restart of the whole process.
    Client asking("127.0.1.1", port), bystander("127.0.1.1", port), neighbour("127.0.1.2", port);
    ASSERT_TRUE(asking.connected() && bystander.connected() && neighbour.connected());
    ASSERT_EQ(asking.exchange(12, "APN=kept")->code, 2000);
    // 1004 only asks for the restart; the link has to survive it so that the session can be closed
    // with command 2.
    ASSERT_EQ(asking.exchange(1004, "")->code, 2000);
    // The restart happens as the session closes; its reply still arrives.
    const auto closeReply = asking.exchange(2, "");
    ASSERT_TRUE(closeReply);
    EXPECT_EQ(closeReply->code, 2000);

    // This client has sent nothing, so no reply can be waiting that would be taken for an open
    // link. The call returns as soon as the link drops, which leaves most of the outage for the
    // next check.
    EXPECT_TRUE(bystander.closedByDevice(2s));
    int error = 0;
    EXPECT_LT(connectTo("127.0.1.1", port, &error), 0);
    EXPECT_EQ(error, ECONNREFUSED);
    // The other device is not affected.
    EXPECT_EQ(neighbour.exchange(1, "")->code, 2000);

    // The journal tells when the device listens again, so no fixed sleep is needed. The address
    // filter keeps the neighbour's lines out.
    ASSERT_TRUE(waitForLine(dir.file("journal"), [](const std::string& line) {
        return journalEvent(line) == "online" && journalField(line, "addr") == "127.0.1.1";
    }));
    Client after("127.0.1.1", port);
    ASSERT_TRUE(after.connected());
    // Holds in both variants: without a store directory the value has to outlive the restart in
    // memory.
    EXPECT_EQ(after.read("APN"), "kept");
    if (withStore) {
        // The store directory holds one file per device, named after its address, with mode 0600
        // exactly. The neighbour was sent no write, so it has no file.
        const auto file = dir.file("stores") + "/127.0.1.1";
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(std::filesystem::status(file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_FALSE(std::filesystem::exists(dir.file("stores") + "/127.0.1.2"));
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, FleetRestart, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "StoreFiles" : "InMemory"; });

// --- many at once ----------------------------------------------------------------

TEST(Fleet, ServesAClientPerDeviceAtOnceOnOneThread)
{
    constexpr int kDevices = 300;
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Raises the soft limit to the hard one, which needs no privilege; child processes inherit it.
    // The test holds 300 sockets itself, so fewer than 364 descriptors skips it.
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < kDevices + 64)
        GTEST_SKIP() << "open-files limit too low: " << limit.rlim_cur;

    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--fleet", std::to_string(kDevices), "--listen", "127.0.2.1:0"}));
    std::vector<int> fds;
    for (int i = 0; i < kDevices; ++i) {
        const int fd = connectTo(fleetMember(i), terminal.port());
        ASSERT_GE(fd, 0) << i;
        fds.push_back(fd);
    }
    // Every client sends its write at once; every device answers its own.
    for (int i = 0; i < kDevices; ++i) {
        const Bytes bytes = requestFrame(12, "APN=apn-" + std::to_string(i), 1);
        // MSG_NOSIGNAL turns a closed peer into a failed assertion instead of a SIGPIPE that would
        // kill the test program. No reply is read until all writes are out.
        ASSERT_EQ(::send(fds[std::size_t(i)], bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  ssize_t(bytes.size()));
    }
    int answered = 0;
    // One decoder per connection, because a reply may arrive in pieces and pieces of different
    // devices must not mix.
    std::vector<commpro::FrameDecoder> decoders(kDevices, commpro::FrameDecoder(FrameKind::Reply));
    std::vector<bool> done(kDevices, false);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (answered < kDevices && std::chrono::steady_clock::now() < deadline) {
        // Built in the order of fds, so set[i], fds[i] and decoders[i] belong to the same device.
        std::vector<pollfd> set;
        for (int fd : fds)
            set.push_back({fd, POLLIN, 0});
        // The one-second limit lets the loop look at the 20 s deadline again even if nothing
        // arrives.
        if (::poll(set.data(), set.size(), 1000) <= 0)
            continue;
        for (int i = 0; i < kDevices; ++i) {
            if (!(set[std::size_t(i)].revents & POLLIN) || done[std::size_t(i)])
                continue;
            std::uint8_t buffer[256];
            const ssize_t n = ::recv(fds[std::size_t(i)], buffer, sizeof buffer, 0);
            if (n <= 0)
                continue;
            decoders[std::size_t(i)].feed(std::span(buffer, std::size_t(n)));
            // Yields a frame once it is complete; until then the device stays pending and later
            // bytes go to the same decoder.
            if (auto reply = decoders[std::size_t(i)].next()) {
                EXPECT_EQ(reply->code, 2000) << i;
                done[std::size_t(i)] = true;
                ++answered;
            }
        }
    }
    // A device that closed or stayed silent shows up here as a shortfall, after the deadline.
    EXPECT_EQ(answered, kDevices);
    // Counted while all 300 connections are still open, so a thread per client or per device would
    // be seen.
    EXPECT_EQ(threadCount(terminal.pid()), 1);
    for (int fd : fds)
        ::close(fd);
    // Each device holds its own value.
    Client first("127.0.2.1", terminal.port());
    EXPECT_EQ(first.read("APN"), "apn-0");
    Client last(fleetMember(kDevices - 1), terminal.port());
    EXPECT_EQ(last.read("APN"), "apn-" + std::to_string(kDevices - 1));
}

} // namespace
