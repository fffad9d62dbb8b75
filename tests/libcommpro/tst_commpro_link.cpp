// SPDX-License-Identifier: GPL-3.0-or-later
// The library against the real simulated terminal, over loopback TCP and a
// pseudo-terminal.
#include "libcommpro/commpro.h"
#include "terminal_process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace quillon::testing;

namespace
{

// Runs each test against a freshly started simulated terminal process and checks what the library
// returns, what lands in the caller's buffer and, in many tests, what the terminal wrote in its
// journal. A test starts the terminal, opens a handle on the port or pseudo-terminal it reports,
// sends commands through that handle and closes it. Most cases are table rows fed to one
// parameterised body, so a new case is usually a new row. The journal is written by another
// process, so a test that expects a line after a close has to wait for it.
constexpr int kBufferSize = 200;

// A terminal started for one test, its journal, and the handle opened on it.
class Terminal : public ::testing::Test
{
  protected:
    // An ASSERT that fails here returns from this helper only: the failure is recorded, but the
    // calling test body carries on.
    void startTerminal(std::vector<std::string> arguments)
    {
        // Port 0 lets the system pick a free port, so the real number is known only after the
        // start, through terminal_.port(). The common arguments go in front and the test's own
        // follow them.
        arguments.insert(arguments.begin(), {"--listen", "127.0.0.1:0", "--journal", journal()});
        std::string error;
        ASSERT_TRUE(terminal_.start(arguments, &error)) << error;
        ASSERT_NE(terminal_.port(), 0);
    }
    // Returns the library's handle, positive on success and 0 when the open is refused. Each call
    // opens a separate link, so a test may hold several at once.
    std::int32_t open()
    {
        return KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", terminal_.port(), 0, 0, 0);
    }
    std::string journal() const { return dir_.file("journal.txt"); }
    // Reads the journal file afresh on each call and keeps the order of the lines. The result is a
    // snapshot: lines the terminal writes later are not in it.
    std::vector<std::string> journalLines(const std::string& event) const
    {
        std::vector<std::string> lines;
        for (const auto& line : readLines(journal()))
            if (journalEvent(line) == event)
                lines.push_back(line);
        return lines;
    }

    // Declared before terminal_ because members are destroyed in reverse order: the terminal
    // object goes first, while the directory with its journal still exists.
    TemporaryDirectory dir_;
    TerminalProcess terminal_;
};

// One call with a key or option text in a zero-filled buffer, as the tool makes it.
struct Call {
    // Goes in as the command and comes back as the status, since the library writes its answer
    // over the same word.
    std::uint16_t word = 0;
    std::int32_t result = 0;
    char buffer[kBufferSize] = {};

    // The constructor makes the whole call, so the members already hold the outcome. The size
    // argument is the room offered for a reply, not the length sent. The text must fit the buffer
    // with its zero, which allows 199 characters at most.
    Call(std::int32_t handle, std::uint16_t command, const std::string& text, std::int32_t size,
         std::int32_t timeoutMs)
    {
        std::memset(buffer, 0x7F, sizeof buffer); // canary past what is sent
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        word = command;
        // The terminating zero is sent too, so "APN" has length 4. An empty text means a command
        // without payload: null buffer, size 0 and length 0.
        const std::int32_t length = text.empty() ? 0 : std::int32_t(text.size() + 1);
        result = KAVEL_SENDCMD(handle, &word, text.empty() ? nullptr : buffer,
                               text.empty() ? 0 : size, length, timeoutMs);
    }
    // The value after the key's zero in a read reply.
    std::string value() const { return std::string(buffer + std::strlen(buffer) + 1); }
};

// --- exchanges and faults, one row each --------------------------------------

struct ExchangeRow {
    // Also becomes the last part of the test's name, so it must be unique in its table and made of
    // letters and digits.
    const char* name;
    std::vector<std::string> terminalArguments;
    std::uint16_t command;
    std::string text;
    std::int32_t size;
    std::int32_t timeoutMs;
    // Expected word after the call. In this table 2000 to 2004 and 3005 come with result 0, while
    // 3002 and 3003 come with result -1.
    std::uint16_t status;
    std::int32_t result;
    const char* value; // expected value of a read, or null
};

class Exchange : public Terminal, public ::testing::WithParamInterface<ExchangeRow>
{
};

TEST_P(Exchange, GivesStatus)
{
    const auto& row = GetParam();
    std::vector<std::string> arguments{"--set", "APN=cmnet"};
    // The row's arguments follow the preset option, so every row starts from a terminal where APN
    // is "cmnet", whatever fault it adds.
    arguments.insert(arguments.end(), row.terminalArguments.begin(), row.terminalArguments.end());
    startTerminal(arguments);
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0);
    const Call call(handle, row.command, row.text, row.size, row.timeoutMs);
    EXPECT_EQ(call.word, row.status);
    EXPECT_EQ(call.result, row.result);
    if (row.value) {
        EXPECT_EQ(call.value(), row.value);
    }
    // With "APN" and size 5, the text and its zero fill indexes 0 to 3. Index 4 is the first
    // canary byte and lies inside the offered size, so even a reply cut to 5 bytes would overwrite
    // it.
    if (row.status == COMMPRO_STATUS_REPLY_TOO_LARGE) {
        EXPECT_EQ(call.buffer[row.text.size() + 1], 0x7F) << "a cut-off reply was copied";
    }
    // Closing succeeds in every row, including those where the reply never came or the connection
    // was dropped.
    EXPECT_EQ(KAVEL_CLOSE(handle), 0);
}

const std::vector<std::string> kNone;
// Command 11 reads an option and 12 writes one. The no-reply rows silence command 11 alone, so the
// session still opens and just the read runs out of time. The delay rows lie on both sides of the
// limit: 400 ms against a time-out of 50 gives 3002, while 850 ms against 1000 still gives the
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, Exchange,
    ::testing::Values(
        ExchangeRow{"ReadKnown", kNone, 11, "APN", 200, 1000, 2000, 0, "cmnet"},
        ExchangeRow{"ReadUnknown", kNone, 11, "Nope", 200, 1000, 2001, 0, nullptr},
        ExchangeRow{"Write", kNone, 12, "APN=x", 100, 2000, 2000, 0, nullptr},
        ExchangeRow{"WriteWithoutEquals", kNone, 12, "APN", 100, 2000, 2003, 0, nullptr},
        ExchangeRow{"UnknownCommand", kNone, 77, "", 0, 1000, 2002, 0, nullptr},
        ExchangeRow{"Enable", kNone, 1002, "", 0, 1000, 2000, 0, nullptr},
        ExchangeRow{"Disable", kNone, 1003, "", 0, 2000, 2000, 0, nullptr},
        ExchangeRow{"Restart", kNone, 1004, "", 0, 1000, 2000, 0, nullptr},
        ExchangeRow{"Refresh", kNone, 1014, "", 0, 1000, 2000, 0, nullptr},
        ExchangeRow{"ReplyTooLarge", kNone, 11, "APN", 5, 1000, 3005, 0, nullptr},
        ExchangeRow{"FailWrite", {"--fail-write", "APN"}, 12, "APN=x", 100, 2000, 2004, 0, nullptr},
        ExchangeRow{"NoReply", {"--no-reply", "11"}, 11, "APN", 200, 200, 3002, -1, nullptr},
        ExchangeRow{"ZeroTimeOut", {"--no-reply", "11"}, 11, "APN", 200, 0, 3002, -1, nullptr},
        ExchangeRow{
            "SlowerThanTimeOut", {"--delay-ms", "400"}, 11, "APN", 200, 50, 3002, -1, nullptr},
        ExchangeRow{
            "SlowWithinTimeOut", {"--delay-ms", "20"}, 11, "APN", 200, 3000, 2000, 0, "cmnet"},
        // Arrives after the first, coarse part of the wait has ended.
        ExchangeRow{
            "ReplyLateInTheTimeOut", {"--delay-ms", "850"}, 11, "APN", 200, 1000, 2000, 0, "cmnet"},
        ExchangeRow{"Garbage", {"--garbage"}, 11, "APN", 200, 1000, 2000, 0, "cmnet"},
        // Reply 1 answers the session open; reply 2 is damaged.
        ExchangeRow{"BadCrc", {"--bad-crc", "2"}, 11, "APN", 200, 300, 3002, -1, nullptr},
        ExchangeRow{
            "ConnectionDropped", {"--close-after", "1"}, 11, "APN", 200, 1000, 3003, -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- hidden keys -------------------------------------------------------------

struct HiddenRow {
    const char* name;
    std::vector<std::string> terminalArguments;
    // The full text of the write, key and value together, in the form that should go over the link
    // for this terminal's OS setting.
    const char* sent;
    const char* key;
    // What a later read of the key must return. The rows "OsMissing" and "OsSetTakesPlain" send
    // different texts for ~MODEM, yet both read back "2".
    const char* readBack;
};

class HiddenKey : public Terminal, public ::testing::WithParamInterface<HiddenRow>
{
};

TEST_P(HiddenKey, ArrivesAsTheDeviceExpects)
{
    const auto& row = GetParam();
    startTerminal(row.terminalArguments);
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Call(handle, 12, row.sent, 100, 2000).word, 2000);
    const Call read(handle, 11, row.key, 200, 1000);
    EXPECT_EQ(read.word, 2000);
    EXPECT_EQ(read.value(), row.readBack);
    const auto requests = journalLines("request");
    ASSERT_FALSE(requests.empty());
    // The journal shows the value as the device stored it, unscrambled.
    EXPECT_EQ(journalField(requests[1], "option"), std::string(row.key) + "=" + row.readBack);
    KAVEL_CLOSE(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HiddenKey,
    ::testing::Values(
        HiddenRow{"OsMissing", {}, "~MODEM=5A68", "~MODEM", "2"},
        HiddenRow{"OsNone", {"--os", "NONE"}, "~AuthServer=0130", "~AuthServer", "1"},
        HiddenRow{"OsNoneValueWithEquals", {"--os", "NONE"}, "~URL=FE9FA2C0", "~URL", "a=b"},
        HiddenRow{"OsSetTakesPlain", {"--os", "LINUX"}, "~MODEM=2", "~MODEM", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- sessions, sequence numbers and lost links -------------------------------

TEST_F(Terminal, SessionOpenAndCloseAreJournalledInOrder)
{
    startTerminal({});
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(KAVEL_CLOSE(handle), 0);
    // The first close removed the handle, so the second finds nothing to close and says so with
    // -1.
    EXPECT_EQ(KAVEL_CLOSE(handle), -1) << "double close";
    // The terminal notes the disconnect in its own time after the close returns. Reading the
    // journal without this wait could miss the last line.
    ASSERT_TRUE(
        waitForLine(journal(), [](const auto& l) { return journalEvent(l) == "disconnect"; }));
    // Joins each event to its command number, which gives "request1" for the session open and
    // "request2" for the session close. Lines without a command keep the bare event name.
    std::vector<std::string> events;
    for (const auto& line : readLines(journal()))
        events.push_back(journalEvent(line) + journalField(line, "cmd"));
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "request1", "reply1", "request2",
                                                "reply2", "disconnect"}));
}

// The restart command is answered at once with 2000, but the restart itself is noted only after
// the session ends. That is why the journal is checked both before and after the close.
TEST_F(Terminal, RestartIsJournalledWhenTheSessionCloses)
{
    startTerminal({});
    const std::int32_t handle = open();
    EXPECT_EQ(Call(handle, 1004, "", 0, 1000).word, 2000);
    EXPECT_TRUE(journalLines("restart").empty());
    KAVEL_CLOSE(handle);
    EXPECT_TRUE(waitForLine(journal(), [](const auto& l) { return journalEvent(l) == "restart"; }));
}

// The first read gives up after 50 ms, while its answer takes 300 ms and so arrives during the
// second read. The library has to drop that answer and go on waiting. Checking the key as well as
// the value shows that the buffer holds the reply to "Second" and not the late one.
TEST_F(Terminal, LateReplyNeverSatisfiesTheNextRequest)
{
    startTerminal({"--delay-ms", "300", "--set", "First=1", "--set", "Second=2"});
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Call(handle, 11, "First", 200, 50).word, 3002);
    const Call second(handle, 11, "Second", 200, 3000);
    EXPECT_EQ(second.word, 2000);
    EXPECT_STREQ(second.buffer, "Second");
    EXPECT_EQ(second.value(), "2");
    KAVEL_CLOSE(handle);
}

// Once the terminal is gone, each command gives 3003, and the handle stays valid until it is
// closed. After the close the same handle gives 3001, because it no longer names a link.
TEST_F(Terminal, LostLinkStaysLostAndStillCloses)
{
    startTerminal({});
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(terminal_.stop(), 0);
    EXPECT_EQ(Call(handle, 11, "APN", 200, 1000).word, 3003);
    EXPECT_EQ(Call(handle, 1002, "", 0, 1000).word, 3003);
    EXPECT_EQ(KAVEL_CLOSE(handle), 0);
    EXPECT_EQ(Call(handle, 1002, "", 0, 1000).word, 3001);
}

// The slow read keeps the link busy for up to 1500 ms, and the second call has just 100 ms. Its
// time runs out while it is still waiting for its turn, so it must report 3002 without having sent
// its command.
TEST_F(Terminal, WaitingForTheLockCountsAgainstTheTimeOut)
{
    startTerminal({"--no-reply", "11"});
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0);
    std::thread slow([handle] { Call(handle, 11, "APN", 200, 1500); });
    // The slow call holds the lock once its request has reached the device.
    ASSERT_TRUE(waitForLine(journal(), [](const auto& l) {
        return journalEvent(l) == "request" && journalField(l, "cmd") == "11";
    }));
    // Started only after the journal shows command 11. Started earlier, it might reach the link
    // first and succeed.
    const Call blocked(handle, 1002, "", 0, 100);
    slow.join();
    EXPECT_EQ(blocked.word, 3002);
    // The two requests are the session open and the slow read. A third would mean that the blocked
    // command went out.
    EXPECT_TRUE(journalLines("request").size() == 2u) << "the blocked call must send nothing";
    KAVEL_CLOSE(handle);
}

// Handles must keep growing even after one is closed, so a caller with a stale handle gets 3001
// and never reaches somebody else's link. Closing the first leaves the second working.
TEST_F(Terminal, HandlesArePositiveAndNeverReused)
{
    startTerminal({});
    const std::int32_t first = open();
    const std::int32_t second = open();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    KAVEL_CLOSE(first);
    const std::int32_t third = open();
    EXPECT_GT(third, second);
    EXPECT_EQ(Call(first, 1002, "", 0, 1000).word, 3001);
    EXPECT_EQ(Call(second, 1002, "", 0, 1000).word, 2000);
    KAVEL_CLOSE(second);
    KAVEL_CLOSE(third);
}

TEST_F(Terminal, BlanksInTheAddressAreIgnored)
{
    startTerminal({});
    const std::int32_t handle = KAVEL_INIT("COMMS.DLL", "127.0.0  .1  ", terminal_.port(), 0, 0, 0);
    EXPECT_GT(handle, 0);
    KAVEL_CLOSE(handle);
}

TEST_F(Terminal, ManyThreadsShareOneLink)
{
    startTerminal({"--set", "APN=cmnet"});
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0);
    std::vector<std::thread> threads;
    // One slot per thread, so the counters need no lock. They are compared after every thread has
    // been joined.
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const Call c(handle, 11, "APN", 200, 5000);
                // Adds 1 only when both status and value are right, so a reply handed to the wrong
                // thread or damaged by another call leaves a total below 50.
                good[t] += c.word == 2000 && c.value() == "cmnet";
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(good, std::vector<int>(4, 50));
    KAVEL_CLOSE(handle);
}

// --- bad arguments to KAVEL_SENDCMD -------------------------------------------

enum class HandleKind { Open, Unknown, Zero, Negative, Closed };

// One call with something wrong in it. The handle kind is turned into a real handle in the test
// body, because open and closed handles exist only once the terminal runs.
struct BadCallRow {
    const char* name;
    HandleKind handle;
    bool nullWord;
    bool nullBuffer;
    std::int32_t size;
    std::int32_t length;
    std::int32_t timeoutMs;
    std::int32_t result;
    std::uint16_t status; // unchanged (0xBEEF) when the word is null
};

class BadCall : public Terminal, public ::testing::WithParamInterface<BadCallRow>
{
};

TEST_P(BadCall, IsRefusedWithoutSending)
{
    const auto& row = GetParam();
    startTerminal({});
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0);
    // Opened and closed again so that the row for a closed handle uses a number the library really
    // gave out, unlike 999999.
    const std::int32_t closed = open();
    KAVEL_CLOSE(closed);
    const std::int32_t target = row.handle == HandleKind::Open      ? handle
                                : row.handle == HandleKind::Unknown ? 999999
                                : row.handle == HandleKind::Zero    ? 0
                                : row.handle == HandleKind::Closed  ? closed
                                                                    : -5;
    // As large as the biggest size in the table, so the sizes and lengths that are not negative
    // describe memory that exists.
    std::vector<char> buffer(2048, 'x');
    // A command that succeeds when called properly, so a refusal can come only from the handle or
    // arguments under test.
    std::uint16_t word = 1002;
    const std::int32_t result = KAVEL_SENDCMD(target, row.nullWord ? nullptr : &word,
                                              row.nullBuffer ? nullptr : buffer.data(), row.size,
                                              row.length, row.timeoutMs);
    EXPECT_EQ(result, row.result);
    // With a null word the library has nowhere to put a status, so the local variable must still
    // hold 1002 and the result alone reports the failure.
    EXPECT_EQ(word, row.nullWord ? 1002 : row.status);

    // No sequence number was spent: the next request on the link is seq 2.
    EXPECT_EQ(Call(handle, 1002, "", 0, 1000).word, 2000);
    const auto requests = journalLines("request");
    ASSERT_FALSE(requests.empty());
    // Sequence numbers count per link and the session open took 1. The last request in the journal
    // is the good call just made on the first link; had the refused call been sent there, it would
    // carry 3.
    EXPECT_EQ(journalField(requests.back(), "seq"), "2");
    KAVEL_CLOSE(handle);
}

// The "HandleBeforeArguments" row has a bad handle and bad arguments together and expects 3001,
// which fixes the order of the checks. "PayloadOver1024" sends 1025 bytes, one more than its name
// allows, from a buffer big enough to hold them.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCall,
    ::testing::Values(
        BadCallRow{"NullWord", HandleKind::Open, true, false, 10, 4, 1000, -1, 0},
        BadCallRow{"NullWordBadHandle", HandleKind::Unknown, true, false, 10, 4, 1000, -1, 0},
        BadCallRow{"UnknownHandle", HandleKind::Unknown, false, false, 10, 4, 1000, -1, 3001},
        BadCallRow{"ZeroHandle", HandleKind::Zero, false, false, 10, 4, 1000, -1, 3001},
        BadCallRow{"NegativeHandle", HandleKind::Negative, false, false, 10, 4, 1000, -1, 3001},
        BadCallRow{"ClosedHandle", HandleKind::Closed, false, false, 10, 4, 1000, -1, 3001},
        BadCallRow{"HandleBeforeArguments", HandleKind::Unknown, false, true, -1, -1, -1, -1, 3001},
        BadCallRow{"NullBufferWithLength", HandleKind::Open, false, true, 0, 4, 1000, -1, 3004},
        BadCallRow{"NullBufferWithSize", HandleKind::Open, false, true, 10, 0, 1000, -1, 3004},
        BadCallRow{"NegativeSize", HandleKind::Open, false, false, -1, 4, 1000, -1, 3004},
        BadCallRow{"NegativeLength", HandleKind::Open, false, false, 10, -4, 1000, -1, 3004},
        BadCallRow{"NegativeTimeOut", HandleKind::Open, false, false, 10, 4, -1, -1, 3004},
        BadCallRow{"PayloadOver1024", HandleKind::Open, false, false, 2048, 1025, 1000, -1, 3004}),
    [](const auto& info) { return std::string(info.param.name); });

// --- KAVEL_INIT refusals -------------------------------------------------------

// A loopback port with nothing listening: bound but never listened on.
std::uint16_t closedLoopbackPort(int& fd)
{
    // The descriptor goes back to the caller, who must keep it open until the connect attempt is
    // over and then close it. Closing it sooner would free the port for another program.
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind picks a free one and getsockname then
    // reports which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    return ntohs(a.sin_port);
}

struct InitRow {
    const char* name;
    const char* module;
    const char* address;
    std::int32_t number; // -1000: the terminal's port; -2000: a closed port
    std::int32_t baud;
};

class InitRefused : public Terminal, public ::testing::WithParamInterface<InitRow>
{
};

TEST_P(InitRefused, ReturnsZero)
{
    const auto& row = GetParam();
    startTerminal({});
    // Stays -1 unless a closed port was asked for, so the clean-up knows whether there is a socket
    // to close.
    int closedFd = -1;
    std::int32_t number = row.number;
    if (number == -1000)
        number = terminal_.port();
    else if (number == -2000)
        number = closedLoopbackPort(closedFd);
    ::setenv("COMMPRO_COM9", "/dev/null", 1); // exists, but is no serial line
    // Runs while the terminal is up and listening, so a refusal comes from the row's own arguments
    // and not from an absent device.
    EXPECT_EQ(KAVEL_INIT(row.module, row.address, number, row.baud, 0, 0), 0);
    ::unsetenv("COMMPRO_COM9");
    if (closedFd >= 0)
        ::close(closedFd);
}

// Every address here is loopback or never parses, so nothing is dialled
// outside this machine.
INSTANTIATE_TEST_SUITE_P(
    Table, InitRefused,
    ::testing::Values(InitRow{"NullModule", nullptr, "127.0.0.1", -1000, 0},
                      InitRow{"NullAddress", "comms.dll", nullptr, -1000, 0},
                      InitRow{"UnknownModule", "tcp.dll", "127.0.0.1", -1000, 0},
                      InitRow{"HostName", "comms.dll", "localhost", -1000, 0},
                      InitRow{"ThreeGroups", "comms.dll", "127.0.1", -1000, 0},
                      InitRow{"GroupOver255", "comms.dll", "127.0.0.256", -1000, 0},
                      InitRow{"EmptyMask", "comms.dll", "   .   .   .   ", -1000, 0},
                      InitRow{"IPv6", "comms.dll", "::1", -1000, 0},
                      InitRow{"PortZero", "comms.dll", "127.0.0.1", 0, 0},
                      InitRow{"PortTooLarge", "comms.dll", "127.0.0.1", 65536, 0},
                      InitRow{"PortNegative", "comms.dll", "127.0.0.1", -1, 0},
                      InitRow{"NothingListening", "comms.dll", "127.0.0.1", -2000, 0},
                      InitRow{"BadComName", "rscomm.dll", "COM0", 1, 9600},
                      InitRow{"ComWithBlank", "rscomm.dll", "COM 9", 1, 9600},
                      InitRow{"UnsupportedBaud", "rscomm.dll", "COM9", 1, 12345},
                      InitRow{"DeviceNumberTooLarge", "rscomm.dll", "COM9", 65536, 9600},
                      InitRow{"NotASerialLine", "rscomm.dll", "COM9", 1, 9600}),
    [](const auto& info) { return std::string(info.param.name); });

// A device that accepts but never answers makes the session open fail.
TEST(Init, SilentDeviceIsRefused)
{
    TemporaryDirectory dir;
    TerminalProcess terminal;
    // Command 1 is the session open. The connection itself succeeds, but without an answer to that
    // command there is no session and therefore no handle.
    ASSERT_TRUE(terminal.start({"--listen", "127.0.0.1:0", "--no-reply", "1"}));
    EXPECT_EQ(KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", terminal.port(), 0, 0, 0), 0);
}

// The bounded open: what it reports for each kind of address, and that a
// listener that takes the connection and stays silent costs no more than the
// bound.
struct BoundedOpenRow {
    const char* name;
    std::vector<std::string> terminalArguments; // empty: nothing listens there
    std::int32_t timeoutMs;
    bool opens;
    int error;   // KAVEL_LAST_OPEN_ERROR after a refusal
    // Separates a device that took the connection from one that was never contacted: 1 even when
    // the session then failed, 0 when the connect was refused or the bound itself was rejected.
    int reached; // KAVEL_LAST_OPEN_REACHED
};

class BoundedOpen : public ::testing::TestWithParam<BoundedOpenRow>
{
};

TEST_P(BoundedOpen, TellsWhatAnswered)
{
    const auto& row = GetParam();
    TerminalProcess terminal;
    int closedFd = -1;
    std::int32_t port = 0;
    if (row.terminalArguments.empty()) {
        port = closedLoopbackPort(closedFd);
    } else {
        std::vector<std::string> arguments = {"--listen", "127.0.0.1:0"};
        arguments.insert(arguments.end(), row.terminalArguments.begin(),
                         row.terminalArguments.end());
        ASSERT_TRUE(terminal.start(arguments));
        port = terminal.port();
    }
    // A steady clock, so a change of the system time during the test cannot distort the measured
    // wait.
    const auto began = std::chrono::steady_clock::now();
    const std::int32_t handle =
        KAVEL_INIT_WITHIN(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, row.timeoutMs);
    const auto took = std::chrono::steady_clock::now() - began;
    // Both answers describe the latest open, so they are fetched before the handle is used or
    // closed.
    const int error = KAVEL_LAST_OPEN_ERROR();
    const int reached = KAVEL_LAST_OPEN_REACHED();
    if (closedFd >= 0)
        ::close(closedFd);
    EXPECT_EQ(handle > 0, row.opens);
    if (handle > 0)
        EXPECT_EQ(KAVEL_CLOSE(handle), 0);
    else
        EXPECT_EQ(error, row.error) << std::strerror(error);
    EXPECT_EQ(reached, row.reached);
    // Generous for a loaded machine, yet far below the unbounded open's wait.
    EXPECT_LT(took, std::chrono::milliseconds(row.timeoutMs + 700));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedOpen,
    ::testing::Values(
        BoundedOpenRow{"SessionOpens", {"--os", "NONE"}, 1000, true, 0, 1},
        BoundedOpenRow{"SilentListener", {"--no-reply", "1"}, 150, false, ETIMEDOUT, 1},
        // Slower than the unbounded open's session wait, within the bound.
        BoundedOpenRow{"SlowSessionWithinTheBound", {"--delay-ms", "1500"}, 4000, true, 0, 1},
        BoundedOpenRow{"NothingListening", {}, 1000, false, ECONNREFUSED, 0},
        BoundedOpenRow{"BoundTooSmall", {"--os", "NONE"}, 0, false, EINVAL, 0},
        BoundedOpenRow{"BoundTooLarge", {"--os", "NONE"}, 4001, false, EINVAL, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Close, UnknownHandlesAreIgnored)
{
    // Zero is also what a failed open returns, so closing the result of one gives -1 like any
    // other unknown handle.
    EXPECT_EQ(KAVEL_CLOSE(0), -1);
    EXPECT_EQ(KAVEL_CLOSE(-1), -1);
    EXPECT_EQ(KAVEL_CLOSE(123456789), -1);
}

// --- serial line over a pseudo-terminal ----------------------------------------

struct SerialRow {
    const char* name;
    const char* port;    // as the user types it
    std::int32_t number; // library's device number
    bool opens;
};

class Serial : public ::testing::TestWithParam<SerialRow>
{
};

// The variable COMMPRO_COM7 tells the library which path COM7 stands for. It is needed only during
// the open and is removed straight after, before any early return, so it cannot leak into the next
// test.
TEST_P(Serial, TalksToTheDeviceItNames)
{
    const auto& row = GetParam();
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--serial", "--device-number", "5", "--set", "APN=cmnet"}));
    ::setenv("COMMPRO_COM7", terminal.serialPath().c_str(), 1);
    const std::int32_t handle =
        KAVEL_INIT(COMMPRO_MODULE_SERIAL, row.port, row.number, 115200, 0, 0);
    ::unsetenv("COMMPRO_COM7");
    // A refused row ends here, since there is no handle to talk through.
    if (!row.opens) {
        EXPECT_EQ(handle, 0);
        return;
    }
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Call(handle, 12, "User=bob", 100, 2000).word, 2000);
    // Reads back through the same link what was just written, which shows that data passes in both
    // directions over the serial line.
    const Call read(handle, 11, "User", 200, 1000);
    EXPECT_EQ(read.word, 2000);
    EXPECT_EQ(read.value(), "bob");
    EXPECT_EQ(KAVEL_CLOSE(handle), 0);
}

// The terminal answers as device 5. Number 0 reaches it too, while 6 gets no handle. The port name
// may carry the device prefix, small letters or leading zeros and still mean COM7.
INSTANTIATE_TEST_SUITE_P(Table, Serial,
                         ::testing::Values(SerialRow{"DevicePrefix", "\\\\.\\COM7", 5, true},
                                           SerialRow{"LeadingZeros", "com007", 5, true},
                                           SerialRow{"Broadcast", "COM7", 0, true},
                                           SerialRow{"OtherDevice", "COM7", 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SerialLost, HangUpGivesLinkLost)
{
    TerminalProcess terminal;
    // The terminal leaves after two replies: the first answers the session open, the second the
    // command sent below.
    ASSERT_TRUE(terminal.start({"--serial", "--close-after", "2"}));
    ::setenv("COMMPRO_COM7", terminal.serialPath().c_str(), 1);
    const std::int32_t handle = KAVEL_INIT(COMMPRO_MODULE_SERIAL, "COM7", 1, 9600, 0, 0);
    ::unsetenv("COMMPRO_COM7");
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Call(handle, 1002, "", 0, 1000).word, 2000);
    // Waits until the process has ended, so the next command surely meets a line that has hung up
    // and not one about to.
    EXPECT_EQ(terminal.waitForExit(std::chrono::seconds(5)), 0);
    EXPECT_EQ(Call(handle, 1002, "", 0, 1000).word, 3003);
    // A lost line still has a handle to give back, so this close succeeds.
    EXPECT_EQ(KAVEL_CLOSE(handle), 0);
}

} // namespace
