// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the terminal program as a child process and reads the journal it writes. start() spawns it
// with standard output on a pipe, waits for one ready line and keeps it; port() and serialPath()
// only parse that line, so they need a successful start. The child is then reaped through stop()
// or waitForExit(). runTerminal() is the one-shot path, collecting both outputs and the exit code.
// The journal helpers work on a path or a single line and need no process object.
extern char** environ;

namespace quillon::testing
{
namespace
{

using Clock = std::chrono::steady_clock;

// posix_spawn cannot set a resource limit: the child sets it between fork
// and exec, with async-signal-safe calls only.
pid_t spawnWithOpenFilesLimit(const std::string& binary, char* const* argv, int outFd, int errFd,
                              unsigned long limit)
{
    const pid_t pid = ::fork();
    // The parent leaves here with the pid, or -1 when fork failed; the rest runs in the child
    // alone.
    if (pid != 0)
        return pid;
    const rlimit files{limit, limit};
    // dup2 leaves the copy without close-on-exec, so it survives the exec while the O_CLOEXEC pipe
    // ends do not. Any failed step falls through to exit code 127.
    if (::setrlimit(RLIMIT_NOFILE, &files) == 0 && ::dup2(outFd, STDOUT_FILENO) >= 0 &&
        (errFd < 0 || ::dup2(errFd, STDERR_FILENO) >= 0))
        ::execve(binary.c_str(), argv, environ);
    ::_exit(127);
}

// A negative errFd leaves standard error shared with the test, and an openFilesLimit of 0 sets no
// limit. Returns the pid, or -1.
pid_t spawn(const std::vector<std::string>& arguments, int outFd, int errFd,
            unsigned long openFilesLimit = 0)
{
    const std::string binary = terminalBinary();
    std::vector<std::string> all{binary};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until the child is
    // spawned.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (openFilesLimit != 0)
        return spawnWithOpenFilesLimit(binary, argv.data(), outFd, errFd, openFilesLimit);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Reads whatever fd offers until EOF or the deadline.
void drain(int fd, std::string& into, Clock::time_point deadline)
{
    char buffer[4096];
    for (;;) {
        // Worked out anew each round, so steady output cannot stretch the wait past the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return;
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, int(left)) <= 0)
            return;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        into.append(buffer, std::size_t(n));
    }
}

// A child ended by a signal has no exit code and gives -1.
int exitStatusOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the exit code, -1 for a signal or a failed wait, or -2 while the child still runs and
// has yet to be reaped. A limit of zero makes a single check.
int waitBounded(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return exitStatusOf(status);
        if (done < 0)
            return -1;
        if (Clock::now() >= deadline)
            return -2; // still running
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

std::string terminalBinary()
{
    // Without the variable the bare name is taken relative to the current directory, as neither
    // posix_spawn nor execve searches PATH.
    const char* path = std::getenv("QUILLON_TERMINAL");
    return path ? path : "quillon-terminal";
}

TerminalProcess::~TerminalProcess()
{
    stop();
}

bool TerminalProcess::start(const std::vector<std::string>& arguments, std::string* error)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // The parent's copy of the write end is closed right after this; while it stayed open, the
    // pipe would never report end of file.
    pid_ = spawn(arguments, fds[1], -1, openFilesLimit_);
    ::close(fds[1]);
    stdoutFd_ = fds[0];
    if (pid_ < 0) {
        if (error)
            *error = "cannot start " + terminalBinary();
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string text;
    while (text.find('\n') == std::string::npos && Clock::now() < deadline) {
        const auto before = text.size();
        // Slices of 50 ms let the loop notice a child that ended early instead of waiting out the
        // 10 s.
        drain(stdoutFd_, text, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
        // Checked only after a slice without output, so the child's last words still reach the
        // error message.
        if (text.size() == before && waitBounded(pid_, std::chrono::milliseconds(0)) != -2)
            break; // it ended before getting ready
    }
    const auto newline = text.find('\n');
    if (newline == std::string::npos) {
        if (error)
            *error = "no ready line from the terminal, got: " + text;
        return false;
    }
    readyLine_ = text.substr(0, newline);
    return true;
}

// SIGTERM gets 5 s before SIGKILL, and a killed child counts as -1. Both members end at -1, so the
// destructor's call after an explicit stop() does nothing.
int TerminalProcess::stop()
{
    int status = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        status = waitBounded(pid_, std::chrono::seconds(5));
        if (status == -2) {
            ::kill(pid_, SIGKILL);
            waitBounded(pid_, std::chrono::seconds(5));
            status = -1;
        }
        pid_ = -1;
    }
    if (stdoutFd_ >= 0)
        ::close(stdoutFd_);
    stdoutFd_ = -1;
    return status;
}

int TerminalProcess::waitForExit(std::chrono::milliseconds limit)
{
    if (pid_ <= 0)
        return -1;
    const int status = waitBounded(pid_, limit);
    // A reaped pid may be given to another process, so it is forgotten; after -2 it is kept for
    // stop().
    if (status != -2)
        pid_ = -1;
    return status;
}

std::uint16_t TerminalProcess::port() const
{
    const auto colon = readyLine_.rfind(':');
    return colon == std::string::npos ? 0
                                      : std::uint16_t(std::atoi(readyLine_.c_str() + colon + 1));
}

std::string TerminalProcess::serialPath() const
{
    const std::string prefix = "serial ";
    return readyLine_.starts_with(prefix) ? readyLine_.substr(prefix.size()) : std::string();
}

RunResult runTerminal(const std::vector<std::string>& arguments, std::chrono::milliseconds limit)
{
    RunResult result;
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return result;
    const pid_t pid = spawn(arguments, out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    // `limit` covers the reading of both outputs together; the exit gets up to 5 s more before the
    // child is killed.
    const auto deadline = Clock::now() + limit;
    if (pid > 0) {
        drain(out[0], result.out, deadline);
        drain(err[0], result.err, deadline);
        result.exitCode = waitBounded(pid, std::chrono::seconds(5));
        if (result.exitCode == -2) {
            ::kill(pid, SIGKILL);
            waitBounded(pid, std::chrono::seconds(5));
            result.exitCode = -1;
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    // A file that cannot be opened gives no lines, so waitForLine() may start before the journal
    // exists.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool waitForLine(const std::string& path, const std::function<bool(const std::string&)>& match,
                 std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        for (const auto& line : readLines(path))
            if (match(line))
                return true;
        // Checked after the reading, so even a zero limit looks through the file once.
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string journalEvent(const std::string& line)
{
    // "HH:MM:SS.mmm conn=N EVENT ..."
    std::size_t start = 0;
    // Steps over the time and the connection: "12:00:00.000 conn=1 request cmd=5" leaves start at
    // "request".
    for (int word = 0; word < 2; ++word) {
        start = line.find(' ', start);
        if (start == std::string::npos)
            return "";
        ++start;
    }
    const auto end = line.find(' ', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string journalField(const std::string& line, const std::string& name)
{
    // The leading space keeps a name from matching the tail of a longer one.
    const std::string marker = " " + name + "=";
    const auto at = line.find(marker);
    if (at == std::string::npos)
        return "";
    std::size_t i = at + marker.size();
    // A value without quotes runs to the next space or the end of the line.
    if (i >= line.size() || line[i] != '"') {
        const auto end = line.find(' ', i);
        return line.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    std::string value;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            value.push_back(line[i]);
            continue;
        }
        const char next = line[++i];
        // Two hex digits follow an x, so \x41 gives "A"; otherwise the escaped character stands
        // for itself, as in \" and \\.
        if (next == 'x' && i + 2 < line.size()) {
            value.push_back(char(std::stoi(line.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            value.push_back(next);
        }
    }
    return value;
}

TemporaryDirectory::TemporaryDirectory()
{
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path. On failure path_
    // stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

} // namespace quillon::testing
