/* SPDX-License-Identifier: GPL-3.0-or-later */
// Runs the real quillon-terminal for a test: started from $QUILLON_TERMINAL,
// ready line read with a bounded wait, stopped by its pid only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillon::testing
{

std::string terminalBinary();

class TerminalProcess
{
  public:
    TerminalProcess() = default;
    ~TerminalProcess();
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    // Starts the terminal and waits (at most 10 s) for its ready line.
    bool start(const std::vector<std::string>& arguments, std::string* error = nullptr);
    // For the next start: the terminal may open at most `count` files (soft
    // and hard limit), as on a host with few descriptors to spare.
    void limitOpenFiles(unsigned long count) { openFilesLimit_ = count; }
    // SIGTERM, then SIGKILL if it has not ended within 5 s. Returns the exit
    // status, or -1 when it did not exit normally.
    int stop();
    // Waits (bounded) for the process to end by itself; exit status or -1.
    int waitForExit(std::chrono::milliseconds limit);

    pid_t pid() const { return pid_; }
    const std::string& readyLine() const { return readyLine_; }
    std::uint16_t port() const;     // from "listening HOST:PORT"
    std::string serialPath() const; // from "serial PATH"

  private:
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    unsigned long openFilesLimit_ = 0; // 0: the test's own
    std::string readyLine_;
};

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the terminal to completion (bounded), capturing its output.
RunResult runTerminal(const std::vector<std::string>& arguments,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));

std::vector<std::string> readLines(const std::string& path);

// Polls the file until some line satisfies `match` (at most `limit`).
bool waitForLine(const std::string& path, const std::function<bool(const std::string&)>& match,
                 std::chrono::milliseconds limit = std::chrono::seconds(5));

// Value of field `name=` in a journal line ("" when absent); quoted values
// are returned with their escapes undone.
std::string journalField(const std::string& line, const std::string& name);
// The event word of a journal line.
std::string journalEvent(const std::string& line);

// A fresh directory under the system's temporary directory, removed by the
// destructor.
class TemporaryDirectory
{
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

} // namespace quillon::testing
