// SPDX-License-Identifier: GPL-3.0-or-later
// The quillon-terminal program itself: command line, ready line, signals,
// the store file across runs, and several clients at once.
#include "frame_client.h"
#include "libcommpro/frame.h"
#include "terminal_process.h"

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace quillon::testing;
using commpro::Frame;
using commpro::FrameKind;
using Bytes = std::vector<std::uint8_t>;

namespace
{

// Starts the terminal program with a chosen command line and judges it from outside: by exit code
// and output, by the replies to request frames, and by the journal, store and link files on disk.
// Tests that talk over TCP listen on port 0 and ask terminal.port() for the port really given, so
// the terminal must have started before a client is made. In the requests used here, 12 writes a
// "KEY=value" option and 11 reads one back by its key. Temporary directories are declared before
// the terminal, so they outlive it and its files stay readable until the test ends.
struct ExitRow {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* stdoutHas;
    const char* stderrHas;
};

class ExitCodes : public ::testing::TestWithParam<ExitRow>
{
};

TEST_P(ExitCodes, MatchTheCommandLine)
{
    const auto& row = GetParam();
    const RunResult result = runTerminal(row.arguments);
    EXPECT_EQ(result.exitCode, row.exitCode);
    // An empty string is found at position 0 of any text, so a row with "" for a stream leaves
    // that stream unchecked.
    EXPECT_NE(result.out.find(row.stdoutHas), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(row.stderrHas), std::string::npos) << result.err;
}

// Help and version end with 0 and write to stdout. An unknown option and a value that is not a
// number both end with 2 and put the usage text on stderr.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitCodes,
    ::testing::Values(ExitRow{"Help", {"--help"}, 0, "Usage:", ""},
                      ExitRow{"Version", {"--version"}, 0, "quillon-terminal ", ""},
                      ExitRow{"UnknownOption", {"--frobnicate"}, 2, "", "Usage:"},
                      ExitRow{"BadValue", {"--delay-ms", "soon"}, 2, "", "Usage:"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StopRow {
    const char* name;
    std::vector<std::string> arguments;
    // Only the start of the ready line is fixed; the port or pseudo-terminal number after it
    // differs from run to run.
    const char* readyPrefix;
};

class StopsCleanly : public ::testing::TestWithParam<StopRow>
{
};

TEST_P(StopsCleanly, OnSigterm)
{
    TerminalProcess terminal;
    std::string error;
    // The reason for a failed start is collected in error and printed with the assertion, and
    // nothing after it runs without a terminal.
    ASSERT_TRUE(terminal.start(GetParam().arguments, &error)) << error;
    EXPECT_TRUE(terminal.readyLine().starts_with(GetParam().readyPrefix)) << terminal.readyLine();
    EXPECT_EQ(terminal.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StopsCleanly,
    ::testing::Values(StopRow{"Tcp", {"--listen", "127.0.0.1:0"}, "listening 127.0.0.1:"},
                      StopRow{"Serial", {"--serial"}, "serial /dev/pts/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalProcess, SerialLinkPointsAtThePseudoTerminalAndGoesAway)
{
    TemporaryDirectory dir;
    const std::string link = dir.file("ttyQ");
    {
        TerminalProcess terminal;
        ASSERT_TRUE(terminal.start({"--serial", "--link", link}));
        // With an error code, a missing link gives an empty path and a failed comparison instead
        // of an exception.
        std::error_code ec;
        EXPECT_EQ(std::filesystem::read_symlink(link, ec).string(), terminal.serialPath());
        EXPECT_EQ(terminal.stop(), 0);
    }
    // is_symlink looks at the link itself. exists() would follow it and also say no for a link
    // left behind that points at a terminal already gone.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST(TerminalProcess, StoreFileKeepsOptionsAcrossRuns)
{
    TemporaryDirectory dir;
    const std::string store = dir.file("options.txt");
    {
        // The first run lives in its own block: its client and then its terminal are destroyed
        // before the second terminal opens the same store file.
        TerminalProcess terminal;
        ASSERT_TRUE(terminal.start({"--listen", "127.0.0.1:0", "--store", store}));
        FrameClient client(terminal.port());
        ASSERT_TRUE(client.connected());
        const auto reply = client.exchange(12, "APN=kept", 1);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->code, 2000);
    }
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--listen", "127.0.0.1:0", "--store", store}));
    FrameClient client(terminal.port());
    const auto reply = client.exchange(11, "APN", 1);
    ASSERT_TRUE(reply);
    // The reply holds key and value, each ended by a zero byte: 3 + 1 + 4 + 1 = 9 bytes. The
    // length is given because a string built from the bare literal would stop after "APN".
    EXPECT_EQ(std::string(reply->payload.begin(), reply->payload.end()),
              std::string("APN\0kept\0", 9));
}

TEST(TerminalProcess, ClientsShareOneStoreAndGarbageHurtsOnlyItsSender)
{
    TemporaryDirectory dir;
    const std::string journal = dir.file("journal.txt");
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--listen", "127.0.0.1:0", "--journal", journal}));

    FrameClient noisy(terminal.port());
    Bytes junk(8000, 0xA5);
    // Overwrites indexes 1, 4, 7 and so on, so the junk repeats the three bytes A5 5A A5 rather
    // than one single value.
    for (std::size_t i = 1; i < junk.size(); i += 3)
        junk[i] = 0x5A;
    noisy.sendBytes(junk);

    constexpr int kClients = 4;
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread adds to its own element and the vector never
    // moves under them.
    std::vector<int> ok(kClients, 0);
    for (int c = 0; c < kClients; ++c) {
        // c is copied because the loop goes on changing it; the rest is taken by reference and
        // stays alive until the joins below.
        threads.emplace_back([&, c] {
            FrameClient client(terminal.port());
            for (std::uint16_t seq = 1; seq <= 20; ++seq) {
                const auto reply =
                    client.exchange(12, "K" + std::to_string(c) + "=" + std::to_string(seq), seq);
                // Adds 1 for a good reply and 0 otherwise. The reply is tested first, so an absent
                // one is never dereferenced, and its sequence must be that of the request just
                // sent.
                ok[c] += reply && reply->code == 2000 && reply->sequence == seq;
            }
        });
    }
    // The counters may only be read once every writer has finished.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok, std::vector<int>(kClients, 20));

    // A new connection reads K0 to K3, each written over another connection, which works only if
    // the options belong to the terminal and not to the client.
    FrameClient reader(terminal.port());
    for (int c = 0; c < kClients; ++c) {
        const auto reply = reader.exchange(11, "K" + std::to_string(c), std::uint16_t(c + 1));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->code, 2000);
    }
    // Noise still parses as nothing, and its sender keeps being served.
    const auto answer = noisy.exchange(1, "", 9);
    ASSERT_TRUE(answer);
    // The sequence ties the answer to this request, not to something the junk might have caused.
    EXPECT_EQ(answer->sequence, 9);
    EXPECT_EQ(terminal.stop(), 0);
    EXPECT_TRUE(
        waitForLine(journal, [](const std::string& l) { return journalEvent(l) == "disconnect"; }));
}

// --- guards against clients that hold on ----------------------------------------

// Whether the terminal closed the client's connection within `limit`.
bool closedByPeer(int fd, std::chrono::milliseconds limit)
{
    // The deadline is set once, so bytes that keep arriving cannot stretch the wait beyond the
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // The remaining time is tested before poll, because a negative time-out would make poll
        // wait for ever. A poll that times out or fails counts as not closed.
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return false;
        std::uint8_t buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Data that was still on its way is read and dropped. Zero is an orderly close; an error
        // such as a reset counts as closed too.
        if (n <= 0)
            return true;
    }
}

struct IdleRow {
    const char* name;
    bool completesRequests; // else: trickles bytes that never make a request
    bool closed;
};

class IdleTimeout : public ::testing::TestWithParam<IdleRow>
{
};

// Both rows keep the connection busy for the same time, so only completed requests can explain why
// one is closed and the other kept.
TEST_P(IdleTimeout, ClosesOnlyConnectionsThatCompleteNoRequest)
{
    const auto& row = GetParam();
    TemporaryDirectory dir;
    const std::string journal = dir.file("journal.txt");
    TerminalProcess terminal;
    ASSERT_TRUE(
        terminal.start({"--listen", "127.0.0.1:0", "--idle-timeout", "1", "--journal", journal}));
    FrameClient client(terminal.port());
    ASSERT_TRUE(client.connected());
    // 2.4 s of activity, a step every 300 ms: well past the 1 s time-out.
    const Bytes frame = commpro::encodeFrame(Frame{FrameKind::Request, 0, 1, 1, {}});
    bool answered = true;
    for (int step = 0; step < 8; ++step) {
        if (row.completesRequests) {
            const auto reply = client.exchange(1, "", std::uint16_t(step + 1));
            // Once false it stays false, while the exchange above still runs at each step.
            answered = answered && reply.has_value();
        } else {
            // Sends one byte per step and cycles through the first four bytes of a valid frame: 0,
            // 1, 2, 3, then 0 again.
            client.sendBytes({frame[std::size_t(step) % 4]}); // a header that never ends
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (row.completesRequests) {
        EXPECT_TRUE(answered);
    }
    const auto idleLine = [](const std::string& l) { return journalEvent(l) == "idle"; };
    if (row.closed) {
        EXPECT_TRUE(waitForLine(journal, idleLine));
        EXPECT_FALSE(client.exchange(1, "", 99).has_value());
    } else {
        EXPECT_TRUE(client.exchange(1, "", 99).has_value());
        // An absent line can only be shown by waiting for it in vain, so this wait is given a
        // short limit of its own.
        EXPECT_FALSE(waitForLine(journal, idleLine, std::chrono::milliseconds(200)));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, IdleTimeout,
                         ::testing::Values(IdleRow{"Trickle", false, true},
                                           IdleRow{"Requests", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The busy client connected first and keeps asking; the quiet one behind it
// still times out, and only it.
TEST(TerminalProcess, IdleTimeOutReachesAQuietClientBehindABusyOne)
{
    TemporaryDirectory dir;
    const std::string journal = dir.file("journal.txt");
    TerminalProcess terminal;
    ASSERT_TRUE(
        terminal.start({"--listen", "127.0.0.1:0", "--idle-timeout", "1", "--journal", journal}));
    FrameClient busy(terminal.port());
    ASSERT_TRUE(busy.connected());
    // The answer shows that the terminal has taken on the busy client before the quiet one
    // connects, which fixes their order.
    ASSERT_TRUE(busy.exchange(1, "", 1).has_value());
    FrameClient quiet(terminal.port());
    ASSERT_TRUE(quiet.connected());
    bool answered = true;
    bool quietClosed = false;
    // Up to 3 s in 250 ms steps; the quiet client is due after 1 s.
    for (int step = 0; step < 12 && !quietClosed; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Sequence 1 is used up above, so the steps count from 2. After a missed answer the &&
        // skips further requests, and the test fails on answered.
        answered = answered && busy.exchange(1, "", std::uint16_t(step + 2)).has_value();
        // The quiet client has nothing to read, so each look costs about 20 ms until the
        // connection closes.
        quietClosed = closedByPeer(quiet.fd(), std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(quietClosed);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(busy.exchange(1, "", 99).has_value());
    const auto idleLines = [&] {
        int count = 0;
        for (const std::string& line : readLines(journal))
            count += journalEvent(line) == "idle";
        return count;
    };
    // Exactly one line: none would mean the close had another cause, two that the busy client was
    // dropped as well.
    EXPECT_EQ(idleLines(), 1);
}

TEST(TerminalProcess, IdleClientsNoLongerLockOthersOut)
{
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--listen", "127.0.0.1:0", "--idle-timeout", "1"}));
    // Holding the clients keeps their connections open; one destroyed inside the loop would not
    // occupy a slot.
    std::vector<std::unique_ptr<FrameClient>> squatters;
    for (int i = 0; i < 70; ++i)
        squatters.push_back(std::make_unique<FrameClient>(terminal.port()));
    // Each squatter's slot is freed within the time-out; a newcomer after it
    // is served.
    ASSERT_TRUE(closedByPeer(squatters.front()->fd(), std::chrono::seconds(5)));
    FrameClient late(terminal.port());
    const auto reply = late.exchange(1, "", 1);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, 2000);
}

TEST(TerminalProcess, JournalFileIsPrivateAndHoldsNoSecret)
{
    TemporaryDirectory dir;
    const std::string journal = dir.file("journal.txt");
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--listen", "127.0.0.1:0", "--journal", journal, "--os", "LINUX"}));
    FrameClient client(terminal.port());
    // Each write must be answered before the stop, so that both have gone through the terminal
    // when the journal is read.
    ASSERT_TRUE(client.exchange(12, "ModemPassword=pw-in-clear", 1));
    ASSERT_TRUE(client.exchange(12, "~AuthServer=1", 2));
    EXPECT_EQ(terminal.stop(), 0);
    // Compares the whole mode, so a further bit for group or others fails as surely as a missing
    // one for the owner.
    EXPECT_EQ(std::filesystem::status(journal).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::string all;
    for (const auto& line : readLines(journal))
        all += line + "\n";
    EXPECT_EQ(all.find("pw-in-clear"), std::string::npos) << all;
    // A hidden key is no secret: its value shows.
    EXPECT_NE(all.find("option=\"~AuthServer=1\""), std::string::npos) << all;
}

// --- presets for rehearsing a compare ---------------------------------------------

struct PresetRow {
    const char* key;
    const char* value;
};

// Every key the modem page can write, in the order of its option list, with
// values a technician might find on a device (empty, "=" and blanks included).
const std::vector<PresetRow> kModemKeys{{"~MODEM", "2"},
                                        {"ConnectMODEM", "1"},
                                        {"APN", "internet.example"},
                                        {"RedialTimeInterval", "05"},
                                        {"RedialCount", "3"},
                                        {"ModemUserName", " user "},
                                        {"ModemPassword", "pa=ss word"},
                                        {"ModemDialNumber", "*99#"},
                                        {"ModemKeepLive", "1"},
                                        {"AutoUPLogTime", "30"},
                                        {"AuthServerCheckMode", "-1"},
                                        {"AuthServerREQ", ""},
                                        {"ASTimeOut", "15"},
                                        {"AuthServerIP", "10.0.0.1"},
                                        {"Auth_DNS", "0.0.0.0"},
                                        {"Auth_URL", "a.example/x?y=1"},
                                        {"~AuthServer", "1"}};

TEST(TerminalProcess, PresetsEveryModemKeyWithTheSecretOffTheCommandLine)
{
    TemporaryDirectory dir;
    std::vector<std::string> arguments{"--listen", "127.0.0.1:0"};
    const std::string secrets = dir.file("secrets.txt");
    {
        std::FILE* file = std::fopen(secrets.c_str(), "w");
        ASSERT_NE(file, nullptr);
        for (const auto& row : kModemKeys)
            if (std::string(row.key) == "ModemPassword")
                std::fprintf(file, "%s=%s\n", row.key, row.value);
        std::fclose(file);
    }
    // Every key but the password goes on the command line; the password comes from the file, which
    // is closed and so flushed before the terminal starts.
    for (const auto& row : kModemKeys)
        if (std::string(row.key) != "ModemPassword")
            arguments.insert(arguments.end(), {"--set", std::string(row.key) + "=" + row.value});
    arguments.insert(arguments.end(), {"--set-file", secrets});

    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start(arguments));
    FrameClient client(terminal.port());
    std::uint16_t seq = 0;
    for (const auto& row : kModemKeys) {
        const auto reply = client.exchange(11, row.key, ++seq);
        ASSERT_TRUE(reply) << row.key;
        EXPECT_EQ(reply->code, 2000) << row.key;
        // Appending '\0' as a character keeps it in the string. An empty value gives
        // "AuthServerREQ" and two zero bytes, and "pa=ss word" comes back whole only if the preset
        // is split at its first "=".
        std::string expected = std::string(row.key) + '\0' + row.value + '\0';
        EXPECT_EQ(std::string(reply->payload.begin(), reply->payload.end()), expected) << row.key;
    }
}

TEST(TerminalProcess, MissingPresetFileIsAnError)
{
    TemporaryDirectory dir;
    const RunResult run =
        runTerminal({"--listen", "127.0.0.1:0", "--set-file", dir.file("absent.txt")});
    // A file that cannot be read ends with 1, apart from the 2 for a bad command line, and the
    // message must name the file.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("absent.txt"), std::string::npos);
}

} // namespace
