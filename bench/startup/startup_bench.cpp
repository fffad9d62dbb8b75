// SPDX-License-Identifier: GPL-3.0-or-later
// How the program's start compares with the least a Qt Widgets window costs:
// time from exec to the window mapped (the X server's MapNotify, seen by a
// client that watches the root window), resident memory once started and
// settled, and CPU time, for quillon (in the built-in English, and with the
// German and the Chinese catalogue loaded) and three references: startup_minimal_window
// (an empty window), startup_label_window (the same with one line of text
// in a layout, which starts the font machinery before the window maps) and
// startup_form_window (the program's form alone: its controls in its face,
// without settings, device link, button pictures or handlers). All
// run under one private Xvfb that the bench starts on a free display and ends
// when it is done, interleaved, the order turning each round, after one
// unmeasured start of each; the report gives medians and the ratios
// program/baseline. CPU time is the steadier figure on a busy machine.
//
// The programs get the same fresh, empty home, configuration and runtime
// directories, so the user's own configuration is never touched. (A default
// build keeps its settings beside the executable and only reads them at start.)
//
//   startup_bench [--runs N] [--settle-ms MS] [--program PATH] [--baseline PATH]
//                 [--label-baseline PATH] [--form-baseline PATH]
//
// --program and the baselines put other executables in their places, e.g. to
// try a change to the program against the build it started from.

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int MinimumRuns = 15;
constexpr auto ServerStartLimit = std::chrono::seconds(10);
constexpr auto MapLimit = std::chrono::seconds(20);
constexpr auto EndLimit = std::chrono::seconds(5);

// Thrown rather than exiting, so the X server and the scratch directory are
// always cleaned up on the way out.
struct Failure {
    std::string what;
};

[[noreturn]] void fail(const std::string& what)
{
    throw Failure{what};
}

double millisecondsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

int remainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<long long>(0, left.count()));
}

// quiet: the child's standard error goes to /dev/null (the X server's chatter).
std::optional<pid_t> spawn(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, bool quiet = false)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return std::nullopt;
    return pid;
}

double cpuMilliseconds(const rusage& usage)
{
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Ends a process this bench started: SIGTERM, then SIGKILL after a bounded
// wait. Gives the CPU time the process used in all.
double endProcess(pid_t pid)
{
    ::kill(pid, SIGTERM);
    rusage usage{};
    const auto deadline = Clock::now() + EndLimit;
    while (Clock::now() < deadline) {
        if (::wait4(pid, nullptr, WNOHANG, &usage) == pid)
            return cpuMilliseconds(usage);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::wait4(pid, nullptr, 0, &usage);
    return cpuMilliseconds(usage);
}

// A private directory tree for the programs' home and settings, removed at the end.
class Scratch
{
  public:
    Scratch()
    {
        char pattern[] = "/tmp/quillon-startup-XXXXXX";
        if (!::mkdtemp(pattern))
            fail("cannot make a temporary directory");
        root_ = pattern;
        for (const char* sub : {"/home", "/config", "/runtime"}) {
            if (::mkdir((root_ + sub).c_str(), 0700) != 0)
                fail("cannot make " + root_ + sub);
        }
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};

// Xvfb on a display it picks itself (-displayfd), so no running server is
// ever disturbed; ended in the destructor.
class PrivateXServer
{
  public:
    PrivateXServer()
    {
        const char* const candidates[] = {"/usr/bin/Xvfb", "/bin/Xvfb"};
        std::string program;
        for (const char* candidate : candidates) {
            if (::access(candidate, X_OK) == 0) {
                program = candidate;
                break;
            }
        }
        if (program.empty())
            fail("Xvfb not found (apt-get install xvfb)");

        int fds[2];
        if (::pipe(fds) != 0)
            fail("pipe failed");
        const auto pid = spawn(program,
                               {"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                               {"PATH=/usr/bin:/bin"}, true);
        ::close(fds[1]);
        if (!pid)
            fail("cannot start Xvfb");
        pid_ = *pid;

        std::string number;
        const auto deadline = Clock::now() + ServerStartLimit;
        while (number.find('\n') == std::string::npos) {
            pollfd readable{fds[0], POLLIN, 0};
            if (::poll(&readable, 1, remainingMs(deadline)) <= 0)
                fail("Xvfb did not report its display in time");
            char buffer[32];
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got <= 0)
                fail("Xvfb ended before reporting its display");
            number.append(buffer, size_t(got));
        }
        ::close(fds[0]);
        display_ = ":" + number.substr(0, number.find('\n'));
    }
    ~PrivateXServer() { endProcess(pid_); }

    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};

// Watches the root window for top-level windows being mapped.
class MapWatcher
{
  public:
    explicit MapWatcher(const std::string& display)
    {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            fail("cannot connect to " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatcher() { xcb_disconnect(connection_); }

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // When the next ordinary (not override-redirect) top-level window is
    // mapped; nothing when the limit passes or `alive` says the program ended.
    template <typename Alive>
    std::optional<Clock::time_point> nextMap(Clock::time_point deadline, Alive alive)
    {
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto now = Clock::now();
                bool mapped = false;
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    mapped = map->event == root_ && !map->override_redirect;
                }
                std::free(event);
                if (mapped)
                    return now;
            }
            if (xcb_connection_has_error(connection_))
                fail("lost the X server");
            if (!alive())
                return std::nullopt;
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&readable, 1, std::min(remainingMs(deadline), 50));
        }
        return std::nullopt;
    }

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

long residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Sample {
    double mapMs = 0;
    double residentMb = 0;
    double cpuMs =
        0; // user + system, from exec to the end; steadier than wall time on a busy machine
};

struct Program {
    std::string name;
    std::string path;
    std::vector<Sample> samples;
    std::vector<std::string> environment; // added to the common one
};

Sample startOnce(const Program& program, const std::vector<std::string>& environment,
                 MapWatcher& watcher, std::chrono::milliseconds settle)
{
    std::vector<std::string> all = environment;
    all.insert(all.end(), program.environment.begin(), program.environment.end());
    watcher.drain();
    const auto start = Clock::now();
    const auto pid = spawn(program.path, {}, all);
    if (!pid)
        fail("cannot start " + program.path);
    bool ended = false;
    const auto mapped = watcher.nextMap(start + MapLimit, [&] {
        ended = ::waitpid(*pid, nullptr, WNOHANG) == *pid;
        return !ended;
    });
    if (!mapped) {
        if (!ended)
            endProcess(*pid);
        fail(program.name +
             (ended ? " ended before its window was mapped" : " mapped no window in time"));
    }
    std::this_thread::sleep_for(settle);
    const long resident = residentKilobytes(*pid);
    const double cpu = endProcess(*pid);
    if (resident < 0)
        fail("cannot read the resident size of " + program.name);
    return {millisecondsSince(start, *mapped), double(resident) / 1024.0, cpu};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Figures {
    double mapMedian, mapMin, mapMax, residentMedian, cpuMedian;
};

Figures figuresOf(const Program& program)
{
    std::vector<double> map, resident, cpu;
    for (const Sample& sample : program.samples) {
        map.push_back(sample.mapMs);
        resident.push_back(sample.residentMb);
        cpu.push_back(sample.cpuMs);
    }
    return {median(map), *std::min_element(map.begin(), map.end()),
            *std::max_element(map.begin(), map.end()), median(resident), median(cpu)};
}

} // namespace

struct Options {
    int runs = 21;
    int settleMs = 500;
    std::string program = QUILLON_PROGRAM_PATH;
    std::string baseline = MINIMAL_WINDOW_PATH;
    std::string labelBaseline = LABEL_WINDOW_PATH;
    std::string formBaseline = FORM_WINDOW_PATH;
};

int run(const Options& options);

int main(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--runs" && hasValue)
            options.runs = std::atoi(argv[++i]);
        else if (argument == "--settle-ms" && hasValue)
            options.settleMs = std::atoi(argv[++i]);
        else if (argument == "--program" && hasValue)
            options.program = argv[++i];
        else if (argument == "--baseline" && hasValue)
            options.baseline = argv[++i];
        else if (argument == "--label-baseline" && hasValue)
            options.labelBaseline = argv[++i];
        else if (argument == "--form-baseline" && hasValue)
            options.formBaseline = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: %s [--runs N (at least %d)] [--settle-ms MS] [--program PATH] "
                         "[--baseline PATH] [--label-baseline PATH] [--form-baseline PATH]\n",
                         argv[0], MinimumRuns);
            return 2;
        }
    }
    if (options.runs < MinimumRuns || options.settleMs < 0) {
        std::fprintf(stderr, "startup_bench: --runs must be at least %d\n", MinimumRuns);
        return 2;
    }
    try {
        return run(options);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "startup_bench: %s\n", failure.what.c_str());
        return 1;
    }
}

int run(const Options& options)
{
    const int runs = options.runs;
    Scratch scratch;
    PrivateXServer server;
    MapWatcher watcher(server.display());
    const std::vector<std::string> environment = {
        "DISPLAY=" + server.display(),
        "HOME=" + scratch.root() + "/home",
        "XDG_CONFIG_HOME=" + scratch.root() + "/config",
        "XDG_RUNTIME_DIR=" + scratch.root() + "/runtime",
        "PATH=/usr/bin:/bin",
        "LANG=C.UTF-8",
        "QT_QPA_PLATFORM=xcb",
    };

    // The program in the built-in English and with a catalogue loaded (its
    // own and the toolkit's), then the references.
    std::vector<Program> programs = {
        {"quillon", options.program, {}, {}},
        {"quillon de", options.program, {}, {"QUILLON_LANGUAGE=de"}},
        {"quillon zh_CN", options.program, {}, {"QUILLON_LANGUAGE=zh_CN"}},
        {"minimal window", options.baseline, {}, {}},
        {"label window", options.labelBaseline, {}, {}},
        {"form alone", options.formBaseline, {}, {}}};
    const size_t translated = 3; // programs[0, translated) are quillon
    const auto settle = std::chrono::milliseconds(options.settleMs);
    // One unmeasured start each fills the page cache and the font caches.
    for (const Program& program : programs)
        startOnce(program, environment, watcher, settle);
    for (int round = 0; round < runs; ++round) {
        for (size_t k = 0; k < programs.size(); ++k) {
            Program& program = programs[round % 2 ? programs.size() - 1 - k : k];
            program.samples.push_back(startOnce(program, environment, watcher, settle));
        }
    }

    std::printf("Start-up under a private Xvfb (%s), %d interleaved runs each, %ld cores\n",
                server.display().c_str(), runs, sysconf(_SC_NPROCESSORS_ONLN));
    for (const Program& program : programs)
        std::printf("  %s: %s\n", program.name.c_str(), program.path.c_str());
    std::printf("  %-16s %14s %11s %11s %14s %14s\n", "", "map median ms", "map min ms",
                "map max ms", "RSS median MB", "CPU median ms");
    std::vector<Figures> figures;
    for (const Program& program : programs) {
        figures.push_back(figuresOf(program));
        const Figures& f = figures.back();
        std::printf("  %-16s %14.1f %11.1f %11.1f %14.1f %14.1f\n", program.name.c_str(),
                    f.mapMedian, f.mapMin, f.mapMax, f.residentMedian, f.cpuMedian);
    }
    for (size_t q = 0; q < translated; ++q)
        for (size_t k = 0; k < figures.size(); ++k) {
            // Each against the references; a translated one against the English too.
            if (k == q || (k > 0 && k < translated))
                continue;
            std::printf("  ratio %s / %s: time to map %.2f, resident memory %.2f "
                        "(CPU time %.2f)\n",
                        programs[q].name.c_str(), programs[k].name.c_str(),
                        figures[q].mapMedian / figures[k].mapMedian,
                        figures[q].residentMedian / figures[k].residentMedian,
                        figures[q].cpuMedian / figures[k].cpuMedian);
        }
    return 0;
}
