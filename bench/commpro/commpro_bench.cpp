// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the device library on loopback and compares it with a bare TCP
// ping-pong of the same sizes measured in the same run:
//   1. read-option round trip: median and p99 over 10,000 calls and the ratio
//      to the bare ping-pong (goal: median <= 0.2 ms and <= 3x), with caller
//      and peer on one core, pinned to two cores, and left to the scheduler
//      (which of the two it picks decides most of the time, for either pair);
//      wake-ups, preemptions and CPU time per call of each side from /proc;
//      system calls per call of each side, counted by strace in a separate,
//      untimed pair of runs (run `--round-trips` to skip the other sections);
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
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;
using quillon::testing::TemporaryDirectory;
using quillon::testing::terminalBinary;
using quillon::testing::TerminalProcess;

extern char** environ;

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

// Scheduler counters of one task or a whole process, from /proc.
struct TaskCounters {
    long wakeUps = 0;    // voluntary context switches: each is a sleep and a wake-up
    long preempted = 0;  // involuntary context switches
    long migrations = 0; // moves to another core (only with scheduler debug data)
    double cpuMs = 0;

    TaskCounters& operator+=(const TaskCounters& o)
    {
        wakeUps += o.wakeUps, preempted += o.preempted, migrations += o.migrations;
        cpuMs += o.cpuMs;
        return *this;
    }
    TaskCounters operator-(const TaskCounters& o) const
    {
        return {wakeUps - o.wakeUps, preempted - o.preempted, migrations - o.migrations,
                cpuMs - o.cpuMs};
    }
};

long fieldOf(const std::string& text, const std::string& name)
{
    const auto at = text.find(name);
    if (at == std::string::npos)
        return 0;
    const auto value = text.find_first_of("0123456789", at + name.size());
    return value == std::string::npos ? 0 : std::atol(text.c_str() + value);
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TaskCounters taskCounters(const std::string& taskDir)
{
    const std::string status = fileText(taskDir + "/status");
    const std::string sched = fileText(taskDir + "/sched");
    TaskCounters c;
    c.wakeUps = fieldOf(status, "\nvoluntary_ctxt_switches:");
    c.preempted = fieldOf(status, "nonvoluntary_ctxt_switches:");
    c.migrations = fieldOf(sched, "se.nr_migrations");
    // Run time to the nanosecond where the scheduler's debug data is there,
    // else utime + stime (fields 14 and 15 after the name's ")") in ticks.
    const auto runtime = sched.find("se.sum_exec_runtime");
    if (runtime != std::string::npos) {
        c.cpuMs = std::atof(sched.c_str() + sched.find_first_of("0123456789", runtime + 19));
        return c;
    }
    const std::string stat = fileText(taskDir + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i >= 14)
            ticks += std::atol(field.c_str());
    c.cpuMs = double(ticks) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
    return c;
}

TaskCounters processCounters(pid_t pid)
{
    TaskCounters total;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = ::opendir(tasks.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                total += taskCounters(tasks + "/" + entry->d_name);
        ::closedir(dir);
    }
    return total;
}

TaskCounters thisThreadCounters()
{
    return taskCounters("/proc/self/task/" + std::to_string(::gettid()));
}

// Library calls and bare ping-pongs run in alternating blocks, so that a burst
// of load from elsewhere on the machine hits both series alike.
struct RoundTrips {
    std::vector<double> library;
    std::vector<double> bare;
    TaskCounters libraryCaller, terminal, bareCaller, bareServer;
    int blocks = 0;
    int terminalSharedCore = 0; // blocks that ended with caller and peer on one core
    int bareServerSharedCore = 0;
};

// The core that the busiest thread of a process last ran on (field 39 of its
// stat), or -1.
int lastCoreOf(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    int core = -1;
    long most = -1;
    if (DIR* dir = ::opendir(tasks.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::string stat = fileText(tasks + "/" + entry->d_name + "/stat");
            std::istringstream fields(stat.substr(stat.rfind(')') + 2));
            std::string field;
            long ticks = 0;
            for (int i = 3; fields >> field; ++i) {
                if (i == 14 || i == 15)
                    ticks += std::atol(field.c_str());
                if (i == 39 && ticks > most) {
                    most = ticks;
                    core = std::atoi(field.c_str());
                }
            }
        }
        ::closedir(dir);
    }
    return core;
}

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

// A child process, optionally under a system call counter, whose first line
// of output is read back (the bare server's port).
struct Child {
    pid_t pid = -1;
    std::string firstLine;
};

Child spawnChild(std::vector<std::string> arguments, bool wantLine)
{
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    Child child;
    if (::posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    while (wantLine && child.pid > 0 && child.firstLine.find('\n') == std::string::npos) {
        pollfd entry{out[0], POLLIN, 0};
        char c[64];
        if (::poll(&entry, 1, 10000) != 1)
            break;
        const ssize_t n = ::read(out[0], c, sizeof c);
        if (n <= 0)
            break;
        child.firstLine.append(c, std::size_t(n));
    }
    ::close(out[0]);
    return child;
}

// Waits at most 30 s for a child of ours, then ends it by its pid.
bool reap(pid_t pid)
{
    for (int waited = 0; waited < 30000; waited += 5) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

std::string selfPath()
{
    char path[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

// The same exchange without the library: a server process that reads a
// request's worth of bytes and writes a reply's worth back.
int bareServerMain()
{
    std::uint16_t port = 0;
    const int listener = loopbackListener(4, port);
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    const int fd = ::accept(listener, nullptr, nullptr);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::uint8_t request[kRequestBytes];
    std::uint8_t reply[kReplyBytes] = {};
    while (exactly(fd, request, sizeof request, true) && exactly(fd, reply, sizeof reply, false)) {
    }
    return 0;
}

int bareClientMain(std::uint16_t port, int calls)
{
    const int fd = connectLoopback(port, true);
    for (int i = 0; i < calls; ++i)
        if (!timeBareExchange(fd, nullptr))
            return 1;
    ::close(fd);
    return 0;
}

int libraryClientMain(std::uint16_t port, int calls)
{
    const std::int32_t handle = KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, 0, 0);
    if (handle <= 0)
        return 1;
    for (int i = 0; i < calls; ++i)
        if (!timeLibraryCall(handle, nullptr))
            return 1;
    KAVEL_CLOSE(handle);
    return 0;
}

Child startBareServer(const std::vector<std::string>& prefix = {})
{
    std::vector<std::string> arguments = prefix;
    arguments.insert(arguments.end(), {selfPath(), "--bare-server"});
    return spawnChild(arguments, true);
}

// Where the caller and its peer run. Left to the scheduler, a pair may share
// a core or ping-pong between two, and which happens differs from run to run
// and between the library's pair and the bare pair; pinned, both pairs are
// measured on equal terms.
enum class Placement { Scheduled, OneCore, TwoCores };

const char* placementName(Placement placement)
{
    switch (placement) {
    case Placement::OneCore:
        return "one core";
    case Placement::TwoCores:
        return "two cores";
    case Placement::Scheduled:
        break;
    }
    return "as scheduled";
}

// Pins every thread of a process (threads it starts later inherit it).
void pinProcess(pid_t pid, const cpu_set_t& cores)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = ::opendir(tasks.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                ::sched_setaffinity(std::atoi(entry->d_name), sizeof cores, &cores);
        ::closedir(dir);
    }
}

cpu_set_t onlyCore(int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    return set;
}

// The first two cores this program may use; the second is -1 when there is one.
std::pair<int, int> firstTwoCores(const cpu_set_t& allowed)
{
    std::pair<int, int> cores{-1, -1};
    for (int core = 0; core < CPU_SETSIZE && cores.second < 0; ++core)
        if (CPU_ISSET(core, &allowed))
            (cores.first < 0 ? cores.first : cores.second) = core;
    return cores;
}

RoundTrips roundTrips(const TerminalProcess& terminal, Placement placement)
{
    RoundTrips result;
    cpu_set_t allowed;
    ::sched_getaffinity(0, sizeof allowed, &allowed);
    const auto [first, second] = firstTwoCores(allowed);
    const cpu_set_t callerCores = placement == Placement::Scheduled ? allowed : onlyCore(first);
    const cpu_set_t peerCores = placement == Placement::Scheduled ? allowed
                                : placement == Placement::OneCore ? onlyCore(first)
                                                                  : onlyCore(second);
    ::sched_setaffinity(0, sizeof callerCores, &callerCores);
    pinProcess(terminal.pid(), peerCores);
    const Child server = startBareServer();
    pinProcess(server.pid, peerCores);

    const std::int32_t handle =
        KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", terminal.port(), 0, 0, 0);
    const int fd = connectLoopback(std::uint16_t(std::atoi(server.firstLine.c_str())), true);
    bool ok = handle > 0 && server.pid > 0;
    for (int i = 0; ok && i < kWarmUp; ++i)
        ok = timeLibraryCall(handle, nullptr) && timeBareExchange(fd, nullptr);
    const TaskCounters terminalBefore = processCounters(terminal.pid());
    const TaskCounters serverBefore = processCounters(server.pid);
    constexpr int kBlock = 500;
    for (int done = 0; ok && done < kCalls; done += kBlock) {
        TaskCounters before = thisThreadCounters();
        for (int i = 0; ok && i < kBlock; ++i)
            ok = timeLibraryCall(handle, &result.library);
        TaskCounters after = thisThreadCounters();
        result.libraryCaller += after - before;
        result.terminalSharedCore += lastCoreOf(terminal.pid()) == ::sched_getcpu();
        for (int i = 0; ok && i < kBlock; ++i)
            ok = timeBareExchange(fd, &result.bare);
        result.bareCaller += thisThreadCounters() - after;
        result.bareServerSharedCore += lastCoreOf(server.pid) == ::sched_getcpu();
        ++result.blocks;
    }
    result.terminal = processCounters(terminal.pid()) - terminalBefore;
    result.bareServer = processCounters(server.pid) - serverBefore;
    ::close(fd);
    reap(server.pid);
    KAVEL_CLOSE(handle);
    ::sched_setaffinity(0, sizeof allowed, &allowed);
    pinProcess(terminal.pid(), allowed);
    if (!ok)
        result.library.clear();
    return result;
}

// System calls of a process run under strace, by name, from its summary.
std::map<std::string, long> straceSummary(const std::string& path)
{
    std::map<std::string, long> calls;
    std::istringstream lines(fileText(path));
    std::string name;
    std::string count;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        if (fields >> name >> count && !count.empty() && std::isdigit(count[0]) && name != "total")
            calls[name] = std::atol(count.c_str());
    }
    return calls;
}

struct SyscallCounts {
    std::map<std::string, long> caller, server;
};

std::vector<std::string> straceCommand(const std::string& output)
{
    return {"strace", "-f", "-qq", "-c", "-U", "name,calls", "-o", output, "--"};
}

// One run of `calls` exchanges with both sides under strace.
bool countedRun(bool library, int calls, const std::string& dir, SyscallCounts& counts)
{
    const std::string callerOut = dir + "/caller.txt";
    const std::string serverOut = dir + "/server.txt";
    pid_t serverPid = -1;
    std::uint16_t port = 0;
    TerminalProcess terminal;
    if (library) {
        // The terminal is started through a wrapper that puts it under strace.
        const std::string wrapper = dir + "/terminal-under-strace";
        std::ofstream(wrapper) << "#!/bin/sh\nexec strace -f -qq -c -U name,calls -o '" << serverOut
                               << "' -- '" << QUILLON_TERMINAL_PATH << "' \"$@\"\n";
        ::chmod(wrapper.c_str(), 0700);
        const std::string real = terminalBinary();
        ::setenv("QUILLON_TERMINAL", wrapper.c_str(), 1);
        const bool started = terminal.start({"--listen", "127.0.0.1:0", "--set", "APN=cmnet"});
        ::setenv("QUILLON_TERMINAL", real.c_str(), 1);
        if (!started)
            return false;
        port = terminal.port();
    } else {
        const Child server = startBareServer(straceCommand(serverOut));
        serverPid = server.pid;
        port = std::uint16_t(std::atoi(server.firstLine.c_str()));
        if (serverPid < 0 || port == 0)
            return false;
    }
    std::vector<std::string> client = straceCommand(callerOut);
    client.insert(client.end(), {selfPath(), library ? "--library-client" : "--bare-client",
                                 std::to_string(port), std::to_string(calls)});
    const Child caller = spawnChild(client, false);
    const bool ok = caller.pid > 0 && reap(caller.pid);
    if (library) {
        // Signalled itself, the terminal ends as usual and strace writes its
        // summary; strace signalled would leave the terminal running.
        const std::string children = fileText("/proc/" + std::to_string(terminal.pid()) + "/task/" +
                                              std::to_string(terminal.pid()) + "/children");
        if (const pid_t traced = std::atoi(children.c_str()); traced > 0)
            ::kill(traced, SIGTERM);
        terminal.waitForExit(std::chrono::seconds(10));
        terminal.stop();
    } else
        reap(serverPid);
    counts.caller = straceSummary(callerOut);
    counts.server = straceSummary(serverOut);

    return ok && !counts.caller.empty() && !counts.server.empty();
}

// Per call: the difference between a long and a short run, so that start-up,
// connect and session open cancel out.
struct PerCall {
    std::map<std::string, double> caller, server;
    bool ok = false;
};

std::map<std::string, double> difference(const std::map<std::string, long>& longRun,
                                         const std::map<std::string, long>& shortRun, int calls)
{
    std::map<std::string, double> perCall;
    for (const auto& [name, count] : longRun) {
        const auto it = shortRun.find(name);
        const double value = double(count - (it == shortRun.end() ? 0 : it->second)) / calls;
        if (value >= 0.005)
            perCall[name] = value;
    }
    return perCall;
}

PerCall syscallsPerCall(bool library)
{
    constexpr int kShort = 200;
    constexpr int kLong = 2200;
    TemporaryDirectory dir;
    SyscallCounts shortRun, longRun;
    PerCall result;
    result.ok = countedRun(library, kShort, dir.path(), shortRun) &&
                countedRun(library, kLong, dir.path(), longRun);
    if (result.ok) {
        result.caller = difference(longRun.caller, shortRun.caller, kLong - kShort);
        result.server = difference(longRun.server, shortRun.server, kLong - kShort);
    }
    return result;
}

std::string describe(const std::map<std::string, double>& perCall)
{
    double total = 0;
    std::string parts;
    for (const auto& [name, value] : perCall) {
        total += value;
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.2f", parts.empty() ? "" : ", ", name.c_str(),
                      value);
        parts += part;
    }
    char head[32];
    std::snprintf(head, sizeof head, "%.2f (", total);
    return head + parts + ")";
}

void printCounters(const char* who, const TaskCounters& c, int calls)
{
    std::printf("     %-22s %5.2f wake-ups, %5.2f preemptions, %5.2f core moves, %6.2f us CPU "
                "per call\n",
                who, double(c.wakeUps) / calls, double(c.preempted) / calls,
                double(c.migrations) / calls, c.cpuMs * 1000.0 / calls);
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

int main(int argc, char** argv)
{
    // Roles of this program when it runs itself under strace.
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "--bare-server")
        return bareServerMain();
    if ((role == "--bare-client" || role == "--library-client") && argc == 4) {
        const auto port = std::uint16_t(std::atoi(argv[2]));
        const int calls = std::atoi(argv[3]);
        return role == "--bare-client" ? bareClientMain(port, calls)
                                       : libraryClientMain(port, calls);
    }
    ::setenv("QUILLON_TERMINAL", QUILLON_TERMINAL_PATH, 0);
    TerminalProcess terminal;
    std::string error;
    if (!terminal.start({"--listen", "127.0.0.1:0", "--set", "APN=cmnet"}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf(
        "1. read-option round trip on loopback, %d calls per placement (%zu-byte request, %zu-byte "
        "reply),\n   library + terminal vs a bare TCP ping-pong, in alternating blocks of 500\n",
        kCalls, kRequestBytes, kReplyBytes);
    std::printf("   %-13s %-29s %-29s %s\n", "placement", "library + terminal (ms)",
                "bare ping-pong (ms)", "ratio of medians");
    bool goalMet = true;
    std::vector<std::pair<Placement, RoundTrips>> runs;
    for (const Placement placement :
         {Placement::OneCore, Placement::TwoCores, Placement::Scheduled}) {
        if (placement == Placement::TwoCores && ::sysconf(_SC_NPROCESSORS_ONLN) < 2)
            continue;
        RoundTrips trips = roundTrips(terminal, placement);
        if (trips.library.size() != std::size_t(kCalls) ||
            trips.bare.size() != std::size_t(kCalls)) {
            std::fprintf(stderr, "round trips incomplete\n");
            return 1;
        }
        const Summary lib = summarise(trips.library);
        const Summary raw = summarise(trips.bare);
        const double ratio = lib.median / raw.median;
        const bool pinned = placement != Placement::Scheduled;
        if (pinned)
            goalMet = goalMet && lib.median <= 0.2 && ratio <= 3.0;
        std::printf("   %-13s median %.4f, p99 %7.4f   median %.4f, p99 %7.4f   %.2fx%s\n",
                    placementName(placement), lib.median, lib.p99, raw.median, raw.p99, ratio,
                    pinned ? "" : " (for information)");
        runs.emplace_back(placement, std::move(trips));
    }
    std::printf("   goal on equal terms (pinned): median <= 0.2 ms and <= 3x the bare "
                "ping-pong: %s\n",
                goalMet ? "met" : "NOT met");
    terminal.stop();
    std::printf("   per call, from /proc/PID/task/*/status and sched (wake-ups: voluntary "
                "context switches):\n");
    for (const auto& [placement, trips] : runs) {
        std::printf("   %s:\n", placementName(placement));
        printCounters("library caller:", trips.libraryCaller, kCalls);
        printCounters("terminal (all threads):", trips.terminal, kCalls);
        printCounters("bare caller:", trips.bareCaller, kCalls);
        printCounters("bare server:", trips.bareServer, kCalls);
        if (placement == Placement::Scheduled)
            std::printf("     caller and peer on one core at block ends: terminal %d of %d, "
                        "bare server %d of %d\n",
                        trips.terminalSharedCore, trips.blocks, trips.bareServerSharedCore,
                        trips.blocks);
    }
    if (role == "--round-trips")
        return 0;
    std::printf("   system calls per call (strace -c, a long run minus a short one, not timed):\n");
    const PerCall counted = syscallsPerCall(true);
    const PerCall counted2 = syscallsPerCall(false);
    if (!counted.ok || !counted2.ok) {
        std::printf("   (not counted: strace missing or not permitted)\n");
    } else {
        std::printf("   library side:  %s\n", describe(counted.caller).c_str());
        std::printf("   terminal side: %s\n", describe(counted.server).c_str());
        std::printf("   bare caller:   %s\n", describe(counted2.caller).c_str());
        std::printf("   bare server:   %s\n", describe(counted2.server).c_str());
    }

    if (role == "--round-trips")
        return 0;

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
