// SPDX-License-Identifier: GPL-3.0-or-later
// Serial lines over a pseudo-terminal served by the simulated terminal: a line
// that hangs up, one link per device, the line's settings, and why an open
// gave no handle.
#include "libcommpro/commpro.h"
#include "terminal_process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace quillon::testing;

namespace
{

constexpr const char* kPort = "COM7";
constexpr int kDevice = 1;

std::int32_t openSerial(std::int32_t baud = 115200)
{
    return KAVEL_INIT(COMMPRO_MODULE_SERIAL, kPort, kDevice, baud, 0, 0);
}

std::uint16_t command(std::int32_t handle, std::uint16_t code, std::int32_t timeoutMs)
{
    std::uint16_t word = code;
    char buffer[200] = "APN";
    KAVEL_SENDCMD(handle, &word, buffer, sizeof buffer, code == COMMPRO_CMD_READ_OPTION ? 4 : 0,
                  timeoutMs);
    return word;
}

// A simulated terminal on a pseudo-terminal that COM7 names for the test.
class SerialTerminal : public ::testing::Test
{
  protected:
    void startTerminal(std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), {"--serial", "--journal", journal()});
        std::string error;
        ASSERT_TRUE(terminal_.start(arguments, &error)) << error;
        ::setenv("COMMPRO_COM7", terminal_.serialPath().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("COMMPRO_COM7"); }

    std::string journal() const { return dir_.file("journal.txt"); }
    std::size_t requestsSeen() const
    {
        std::size_t count = 0;
        for (const auto& line : readLines(journal()))
            count += journalEvent(line) == "request";
        return count;
    }

    TemporaryDirectory dir_;
    TerminalProcess terminal_;
};

// --- a line that hangs up ----------------------------------------------------

TEST_F(SerialTerminal, HangUpDuringAWaitEndsTheCallAsLinkLost)
{
    startTerminal({"--no-reply", "11"});
    const std::int32_t handle = openSerial();
    ASSERT_GT(handle, 0);
    // The far end closes (as an adapter pulled out) while the read waits.
    std::thread hangUp([this] {
        waitForLine(journal(), [](const auto& l) {
            return journalEvent(l) == "request" && journalField(l, "cmd") == "11";
        });
        terminal_.stop();
    });
    const std::uint16_t status = command(handle, COMMPRO_CMD_READ_OPTION, 5000);
    hangUp.join();
    EXPECT_EQ(status, COMMPRO_STATUS_LINK_LOST) << "a hung-up line is not a slow device";
    EXPECT_EQ(command(handle, COMMPRO_CMD_ENABLE_DEVICE, 1000), COMMPRO_STATUS_LINK_LOST);
    EXPECT_EQ(KAVEL_CLOSE(handle), 0);
}

// --- the line's settings -----------------------------------------------------

bool sameSettings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && ::cfgetispeed(&a) == ::cfgetispeed(&b) &&
           ::cfgetospeed(&a) == ::cfgetospeed(&b) &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct SettingsRow {
    const char* name;
    std::vector<std::string> terminalArguments;
    bool opens;
};

class LineSettings : public SerialTerminal, public ::testing::WithParamInterface<SettingsRow>
{
};

TEST_P(LineSettings, AreThoseFoundAtOpenOnceTheLinkEnds)
{
    startTerminal(GetParam().terminalArguments);
    const int observer = ::open(terminal_.serialPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(observer, 0);
    // Settings no link would choose: cooked, echoing, 2400 baud, 7 bits.
    termios found{};
    ASSERT_EQ(::tcgetattr(observer, &found), 0);
    found.c_lflag |= ICANON | ECHO | ISIG;
    found.c_iflag |= ICRNL | IXON;
    found.c_cflag = (found.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB;
    found.c_cc[VMIN] = 3;
    ::cfsetispeed(&found, B2400);
    ::cfsetospeed(&found, B2400);
    ASSERT_EQ(::tcsetattr(observer, TCSANOW, &found), 0);
    ASSERT_EQ(::tcgetattr(observer, &found), 0);

    const std::int32_t handle = openSerial(115200);
    if (GetParam().opens) {
        ASSERT_GT(handle, 0);
        termios during{};
        ASSERT_EQ(::tcgetattr(observer, &during), 0);
        EXPECT_EQ(::cfgetospeed(&during), speed_t(B115200)) << "the link sets its own line";
        EXPECT_EQ(during.c_lflag & ICANON, 0u);
        EXPECT_EQ(KAVEL_CLOSE(handle), 0);
    } else {
        ASSERT_EQ(handle, 0);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(observer, &after), 0);
    EXPECT_TRUE(sameSettings(found, after)) << "the line was not given back as it was found";
    ::close(observer);
}

INSTANTIATE_TEST_SUITE_P(Table, LineSettings,
                         ::testing::Values(SettingsRow{"AfterClose", {}, true},
                                           SettingsRow{
                                               "AfterRefusedSession", {"--no-reply", "1"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a line opened by its path -----------------------------------------------

enum class PathForm { AsServed, ThroughSymlink };

struct PathRow {
    const char* name;
    PathForm form;
};

class OpenByPath : public SerialTerminal, public ::testing::WithParamInterface<PathRow>
{
};

// The device's path goes to the library as the address: no COM number, no
// variable of the environment, the same exchange as through "COMn".
TEST_P(OpenByPath, ReadsTheDeviceWithoutTheEnvironment)
{
    startTerminal();
    ::unsetenv("COMMPRO_COM7");
    std::string path = terminal_.serialPath();
    if (GetParam().form == PathForm::ThroughSymlink) {
        const std::string link = dir_.file("serial-link");
        ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
        path = link;
    }
    const std::int32_t handle =
        KAVEL_INIT(COMMPRO_MODULE_SERIAL, path.c_str(), kDevice, 115200, 0, 0);
    ASSERT_GT(handle, 0) << std::strerror(KAVEL_LAST_OPEN_ERROR());
    // A fresh device holds no APN: its answer came over the line.
    EXPECT_EQ(command(handle, COMMPRO_CMD_READ_OPTION, 1000), COMMPRO_STATUS_NO_SUCH_OPTION);
    // One link per device holds for a path too.
    EXPECT_EQ(KAVEL_INIT(COMMPRO_MODULE_SERIAL, path.c_str(), kDevice, 115200, 0, 0), 0);
    EXPECT_EQ(KAVEL_LAST_OPEN_ERROR(), EBUSY);
    EXPECT_EQ(KAVEL_CLOSE(handle), 0);
    EXPECT_EQ(::getenv("COMMPRO_COM7"), nullptr);
    EXPECT_EQ(requestsSeen(), 3u); // session open, the read, session close
}

INSTANTIATE_TEST_SUITE_P(Table, OpenByPath,
                         ::testing::Values(PathRow{"AsServed", PathForm::AsServed},
                                           PathRow{"ThroughSymlink", PathForm::ThroughSymlink}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpenByPath, MissingDeviceIsNotPresent)
{
    TemporaryDirectory dir;
    const std::string path = dir.file("ttyUSB9");
    EXPECT_EQ(KAVEL_INIT(COMMPRO_MODULE_SERIAL, path.c_str(), kDevice, 115200, 0, 0), 0);
    EXPECT_EQ(KAVEL_LAST_OPEN_ERROR(), ENOENT);
}

// --- why an open gave no handle ----------------------------------------------

// Runs `open` in a child process without root's privileges (as setpriv
// --reuid=nobody would) when the test runs as root, else in a child as the
// test's own user; returns KAVEL_LAST_OPEN_ERROR after it, -1 when the child
// could not run (the reason in *why).
int lastOpenErrorUnprivileged(std::string* why)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *why = "no pipe";
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        int result = -2; // could not drop privileges
        constexpr uid_t kNobody = 65534;
        if (::geteuid() != 0 ||
            (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)) {
            const std::int32_t handle = openSerial();
            result = handle > 0 ? 0 : KAVEL_LAST_OPEN_ERROR();
        }
        (void)!::write(pipeFds[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int result = -1;
    pollfd entry{pipeFds[0], POLLIN, 0};
    if (child < 0)
        *why = "fork failed";
    else if (::poll(&entry, 1, 10000) != 1 ||
             ::read(pipeFds[0], &result, sizeof result) != sizeof result)
        *why = "the unprivileged child gave no answer", result = -1;
    else if (result == -2)
        *why = "cannot switch to an unprivileged user here", result = -1;
    ::close(pipeFds[0]);
    if (child > 0) {
        ::kill(child, SIGKILL); // by its pid: it is ours
        ::waitpid(child, nullptr, 0);
    }
    return result;
}

enum class LineState {
    Usable,
    Missing,       // COM7 names a path that does not exist
    NotALine,      // COM7 names /dev/null
    OwnerOnly,     // the device may be opened only by its owner (root, or us)
    HeldByLink,    // a link of this program has it
    Flocked,       // another program holds it with flock
    ExclusiveMode, // another program holds it in the line's exclusive mode
};

struct WhyRow {
    const char* name;
    LineState state;
    bool unprivileged; // opens in a child without root's privileges
    int error;         // KAVEL_LAST_OPEN_ERROR(); 0: a handle
};

class WhyNoLink : public SerialTerminal, public ::testing::WithParamInterface<WhyRow>
{
};

TEST_P(WhyNoLink, IsTheOpenErrorAndNothingIsSent)
{
    const auto& row = GetParam();
    startTerminal();
    const std::string path = terminal_.serialPath();
    if (row.unprivileged && row.state != LineState::OwnerOnly) {
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0); // only the holder keeps the child out
    }
    std::int32_t holderLink = 0;
    int holderFd = -1;
    switch (row.state) {
    case LineState::Usable:
        break;
    case LineState::Missing:
        ::setenv("COMMPRO_COM7", dir_.file("ttyUSB0").c_str(), 1);
        break;
    case LineState::NotALine:
        ::setenv("COMMPRO_COM7", "/dev/null", 1);
        break;
    case LineState::OwnerOnly:
        // Root's device and mode 0600 keep out the unprivileged child; a test
        // not run as root owns the device, and mode 0 keeps it out instead.
        ASSERT_EQ(::chmod(path.c_str(), ::geteuid() == 0 ? 0600 : 0), 0);
        break;
    case LineState::HeldByLink:
        holderLink = openSerial();
        ASSERT_GT(holderLink, 0);
        break;
    case LineState::Flocked:
        holderFd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_EQ(::flock(holderFd, LOCK_EX | LOCK_NB), 0);
        break;
    case LineState::ExclusiveMode:
        holderFd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_EQ(::ioctl(holderFd, TIOCEXCL), 0);
        break;
    }
    const std::size_t requestsBefore = requestsSeen();

    int error = 0;
    std::int32_t handle = 0;
    if (row.unprivileged) {
        std::string why;
        error = lastOpenErrorUnprivileged(&why);
        if (error < 0)
            GTEST_SKIP() << why;
    } else {
        handle = openSerial();
        error = KAVEL_LAST_OPEN_ERROR();
    }
    EXPECT_EQ(error, row.error) << "got " << std::strerror(error);
    if (row.error != 0) {
        EXPECT_EQ(handle, 0);
        EXPECT_EQ(requestsSeen(), requestsBefore) << "bytes went out on a line that is not ours";
    } else if (!row.unprivileged) {
        EXPECT_GT(handle, 0);
        KAVEL_CLOSE(handle);
    }

    if (holderLink > 0) {
        EXPECT_EQ(command(holderLink, COMMPRO_CMD_ENABLE_DEVICE, 1000), COMMPRO_STATUS_OK)
            << "the link that holds the line lost it";
        EXPECT_EQ(KAVEL_CLOSE(holderLink), 0);
    }
    if (holderFd >= 0) {
        ::ioctl(holderFd, TIOCNXCL);
        ::close(holderFd);
    }
    // Once the holder lets go, the line is free again.
    ::setenv("COMMPRO_COM7", path.c_str(), 1);
    ::chmod(path.c_str(), 0620);
    const std::int32_t later = openSerial();
    EXPECT_GT(later, 0) << std::strerror(KAVEL_LAST_OPEN_ERROR());
    KAVEL_CLOSE(later);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhyNoLink,
    ::testing::Values(WhyRow{"Usable", LineState::Usable, false, 0},
                      WhyRow{"NotPresent", LineState::Missing, false, ENOENT},
                      WhyRow{"NotASerialLine", LineState::NotALine, false, ENOTTY},
                      WhyRow{"NoPermission", LineState::OwnerOnly, true, EACCES},
                      WhyRow{"HeldByAnotherLink", LineState::HeldByLink, false, EBUSY},
                      WhyRow{"HeldByAnotherLinkUnprivileged", LineState::HeldByLink, true, EBUSY},
                      WhyRow{"FlockedByAnotherProgram", LineState::Flocked, false, EBUSY},
                      WhyRow{"ExclusiveInAnotherProgram", LineState::ExclusiveMode, false, EBUSY},
                      WhyRow{"ExclusiveInAnotherProgramUnprivileged", LineState::ExclusiveMode,
                             true, EBUSY}),
    [](const auto& info) { return std::string(info.param.name); });

// The reason belongs to the thread whose open failed.
TEST(LastOpenError, IsPerThreadAndClearedByASuccessfulOpen)
{
    TerminalProcess terminal;
    ASSERT_TRUE(terminal.start({"--listen", "127.0.0.1:0"}));
    EXPECT_EQ(KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", 0, 0, 0, 0), 0);
    EXPECT_EQ(KAVEL_LAST_OPEN_ERROR(), EINVAL);
    int otherThread = -1;
    std::thread([&otherThread] { otherThread = KAVEL_LAST_OPEN_ERROR(); }).join();
    EXPECT_EQ(otherThread, 0);
    EXPECT_EQ(KAVEL_LAST_OPEN_ERROR(), EINVAL);
    const std::int32_t handle =
        KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", terminal.port(), 0, 0, 0);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(KAVEL_LAST_OPEN_ERROR(), 0);
    KAVEL_CLOSE(handle);
}

struct TcpWhyRow {
    const char* name;
    std::vector<std::string> terminalArguments; // empty: nothing listens
    int error;
};

class TcpWhyNoLink : public ::testing::TestWithParam<TcpWhyRow>
{
};

TEST_P(TcpWhyNoLink, IsTheOpenError)
{
    const auto& row = GetParam();
    TerminalProcess terminal;
    std::uint16_t port = 0;
    // Bound but never listening: loopback refuses a connect at once.
    const int unheard = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!row.terminalArguments.empty()) {
        ASSERT_TRUE(terminal.start(row.terminalArguments));
        port = terminal.port();
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(::bind(unheard, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::getsockname(unheard, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    EXPECT_EQ(KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, 0, 0), 0);
    EXPECT_EQ(KAVEL_LAST_OPEN_ERROR(), row.error) << std::strerror(KAVEL_LAST_OPEN_ERROR());
    ::close(unheard);
}

INSTANTIATE_TEST_SUITE_P(Table, TcpWhyNoLink,
                         ::testing::Values(TcpWhyRow{"NothingListening", {}, ECONNREFUSED},
                                           TcpWhyRow{"SessionUnanswered",
                                                     {"--listen", "127.0.0.1:0", "--no-reply", "1"},
                                                     ETIMEDOUT}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
