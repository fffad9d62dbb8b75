// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli at fleet scale. One run: a single-device apply (every value new
// to the device), then the same profile to N devices (1000 by default) with
// --jobs N, then to N fresh devices with --jobs 16. The batch's pacing
// (17 entries, 100 ms after each) makes the single-device time the floor of
// any device's apply, so the goals are ratios against it, measured in the
// same run:
//   N devices, N jobs:   at most 1.5 x the single-device time;
//   N devices, 16 jobs:  throughput within 10 % of 16 devices per single time;
//   peak RSS of quillon-cli with N jobs: at most 150 MB;
//   every device reported once, and "changed".
//
// The devices are simulated on 127.0.1.1, 127.0.1.2, ... (quillon-terminals
// in --fleet mode when they have that mode, each serving a share of the
// addresses; one terminal per device otherwise).
// The single-device applies are journalled, to count the round trips one
// device costs. Each run keeps its history in a directory of its own (unless
// QUILLON_HISTORY_DIR names one), so that runs do not slow each other down. QUILLON_CLI and
// QUILLON_TERMINAL choose other builds of the two programs (to compare builds with the same bench).
// Loopback only.
//   fleet_bench [DEVICES]

#include "terminal_process.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

const QByteArray Profile = "[Config]\n~MODEM=2\nConnectMODEM=1\nAPN=iot.example.net\n"
                           "RedialTimeInterval=5\nRedialCount=3\nModemUserName=fleet\n"
                           "ModemPassword=fleet-pass\nModemDialNumber=*99#\n~AuthServer=0\n";

std::string address(int index) // 0-based: 127.0.1.1, 127.0.1.2, ...
{
    const int value = (1 << 8) + 1 + index; // 0.1.1 + index, within 127.x.y.z
    return "127." + std::to_string((value >> 16) & 255) + "." + std::to_string((value >> 8) & 255) +
           "." + std::to_string(value & 255);
}

void raiseFilesLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

bool terminalHasFleetMode()
{
    const auto help = quillon::testing::runTerminal({"--help"});
    return help.out.find("--fleet") != std::string::npos;
}

// The devices of a real fleet are machines of their own. One terminal serves
// its whole fleet on one thread, and while a thousand devices read their
// values at once that thread, not quillon-cli, is what the devices wait for:
// so the fleet is shared among several terminals, one per two cores, at most
// eight (QUILLON_FLEET_TERMINALS sets the number; 1 measures one terminal).
int simulatingProcesses()
{
    if (const char* chosen = std::getenv("QUILLON_FLEET_TERMINALS"); chosen && *chosen)
        return std::clamp(std::atoi(chosen), 1, 64);
    return std::clamp(int(std::thread::hardware_concurrency() / 2), 1, 8);
}

// N fresh devices; their DEVICE texts.
class Fleet
{
  public:
    // journal: where the terminal journals, or empty for no journal.
    Fleet(int devices, bool fleetMode, const std::string& journal = {})
    {
        std::vector<std::string> journalling;
        if (!journal.empty())
            journalling = {"--journal", journal};
        if (fleetMode) {
            // A share of consecutive addresses per terminal, the first ones a
            // device larger where the count does not divide.
            const int shares = std::min(devices, simulatingProcesses());
            for (int share = 0, first = 0; share < shares; ++share) {
                const int count = devices / shares + (share < devices % shares ? 1 : 0);
                auto terminal = std::make_unique<quillon::testing::TerminalProcess>();
                std::string error;
                std::vector<std::string> arguments{"--fleet", std::to_string(count), "--listen",
                                                   address(first) + ":0"};
                if (!journal.empty())
                    arguments.insert(arguments.end(),
                                     {"--journal", shares == 1
                                                       ? journal
                                                       : journal + "." + std::to_string(share)});
                if (!terminal->start(arguments, &error))
                    fail(error);
                for (int i = first; i < first + count; ++i)
                    devices_ << QString::fromStdString(address(i) + ":" +
                                                       std::to_string(terminal->port()));
                terminals_.push_back(std::move(terminal));
                first += count;
            }
            return;
        }
        for (int i = 0; i < devices; ++i) {
            auto terminal = std::make_unique<quillon::testing::TerminalProcess>();
            std::string error;
            std::vector<std::string> arguments{"--listen", address(i) + ":0"};
            arguments.insert(arguments.end(), journalling.begin(), journalling.end());
            if (!terminal->start(arguments, &error))
                fail(error);
            devices_ << QString::fromStdString(address(i) + ":" + std::to_string(terminal->port()));
            terminals_.push_back(std::move(terminal));
        }
    }

    const QStringList& devices() const { return devices_; }

    // User and system time the simulated devices have used so far.
    double cpuSeconds() const
    {
        double seconds = 0;
        for (const auto& terminal : terminals_)
            seconds += processCpuSeconds(terminal->pid());
        return seconds;
    }

  private:
    // From /proc/PID/stat: utime and stime, the 14th and 15th fields, counted
    // after the command name (which may hold blanks, but ends at the last ")").
    static double processCpuSeconds(pid_t pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields =
            text.mid(text.lastIndexOf(')') + 2).split(' '); // fields[0] is the 3rd
        if (fields.size() < 13)
            return 0;
        const double ticks = double(fields[11].toLongLong() + fields[12].toLongLong());
        return ticks / double(::sysconf(_SC_CLK_TCK));
    }

    [[noreturn]] static void fail(const std::string& error)
    {
        std::fprintf(stderr, "fleet_bench: cannot start the simulated devices: %s\n",
                     error.c_str());
        std::exit(1);
    }

    std::vector<std::unique_ptr<quillon::testing::TerminalProcess>> terminals_;
    QStringList devices_;
};

struct CliRun {
    double seconds = 0;
    double cpuSeconds = 0;         // user and system time of quillon-cli itself
    double terminalCpuSeconds = 0; // of the simulated devices meanwhile
    long peakRssKb = 0;
    int exitCode = -1;
};

CliRun runCli(const std::vector<std::string>& arguments)
{
    const char* chosen = std::getenv("QUILLON_CLI");
    std::vector<std::string> all{chosen && *chosen ? chosen : QUILLON_CLI_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    QElapsedTimer clock;
    clock.start();
    pid_t pid = -1;
    if (posix_spawn(&pid, all.front().c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "fleet_bench: cannot start %s\n", all.front().c_str());
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    CliRun run;
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.peakRssKb = usage.ru_maxrss;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every device reported once, each "changed".
bool reportComplete(const QString& path, const QStringList& devices)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QSet<QString> seen;
    int changed = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject report = QJsonDocument::fromJson(line).object();
        seen.insert(report.value(QStringLiteral("device")).toString());
        changed += report.value(QStringLiteral("status")).toString() == QLatin1String("changed");
    }
    const bool complete = seen.size() == devices.size() && changed == devices.size() &&
                          seen == QSet<QString>(devices.begin(), devices.end());
    if (!complete)
        std::printf("  report: %lld devices seen, %d changed, of %lld\n",
                    static_cast<long long>(seen.size()), changed,
                    static_cast<long long>(devices.size()));
    return complete;
}

// Requests the terminal answered, by its journal (one "request" line each).
int requestsIn(const QString& journal)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int requests = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        requests += line.contains(" request ");
    return requests;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        std::fprintf(stderr, "fleet_bench: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    return file.fileName();
}

CliRun applyToFleet(const QTemporaryDir& dir, int devices, int jobs, bool fleetMode, bool& complete)
{
    const Fleet fleet(devices, fleetMode);
    const QString inventory = writeFile(dir, QStringLiteral("fleet.csv"),
                                        ("device\n" + fleet.devices().join('\n') + '\n').toUtf8());
    const QString report = dir.filePath(QStringLiteral("report-%1.jsonl").arg(jobs));
    const QString profile = dir.filePath(QStringLiteral("profile.ini"));
    const double terminalCpuBefore = fleet.cpuSeconds();
    CliRun run =
        runCli({"apply", "--profile", profile.toStdString(), "--inventory", inventory.toStdString(),
                "--jobs", std::to_string(jobs), "--report", report.toStdString()});
    run.terminalCpuSeconds = fleet.cpuSeconds() - terminalCpuBefore;
    complete = run.exitCode == 0 && reportComplete(report, fleet.devices());
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const int devices = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (devices < 1 || devices > 60000) {
        std::fprintf(stderr, "usage: fleet_bench [DEVICES]\n");
        return 2;
    }
    if (!std::getenv("QUILLON_TERMINAL"))
        ::setenv("QUILLON_TERMINAL", QUILLON_TERMINAL_PATH, 1);
    raiseFilesLimit();
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // in step with the tool's own summaries
    const bool fleetMode = terminalHasFleetMode();
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("profile.ini"), Profile);
    // A directory the caller chose (one on a RAM disk, say) stands.
    if (!std::getenv("QUILLON_HISTORY_DIR"))
        ::setenv("QUILLON_HISTORY_DIR",
                 dir.filePath(QStringLiteral("history")).toLocal8Bit().constData(), 1);

    // The figures are ratios within one run, but what else the machine does
    // shows in them: say how busy it was.
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    const std::string simulation =
        fleetMode
            ? std::to_string(std::min(devices, simulatingProcesses())) + " terminals in fleet mode"
            : std::string("one terminal per device");
    std::printf("fleet_bench: %d devices, %u cores (load average %.2f %.2f %.2f), devices "
                "simulated by %s\n",
                devices, std::thread::hardware_concurrency(), load[0], load[1], load[2],
                simulation.c_str());

    // The single-device time: the median of three applies to fresh devices.
    std::vector<double> singles;
    int roundTrips = -1;
    for (int i = 0; i < 3; ++i) {
        const QString journal = dir.filePath(QStringLiteral("single-%1.journal").arg(i));
        std::optional<Fleet> one(std::in_place, 1, fleetMode, journal.toStdString());
        const CliRun run = runCli({"apply", "--profile", dir.filePath("profile.ini").toStdString(),
                                   "--device", one->devices().first().toStdString()});
        if (run.exitCode != 0) {
            std::fprintf(stderr, "fleet_bench: the single-device apply failed (%d)\n",
                         run.exitCode);
            return 1;
        }
        singles.push_back(run.seconds);
        one.reset(); // the journal is complete once its terminal has ended
        roundTrips = requestsIn(journal);
    }
    std::sort(singles.begin(), singles.end());
    const double single = singles[1];
    std::printf("single device:              %7.2f s (median of 3), %d round trips\n", single,
                roundTrips);
    if (std::getenv("FLEET_BENCH_SKIP_16"))
        std::printf("(the run with 16 jobs is skipped: FLEET_BENCH_SKIP_16 is set)\n");

    bool allJobsComplete = false;
    const CliRun all = applyToFleet(dir, devices, devices, fleetMode, allJobsComplete);
    const double allRatio = all.seconds / single;
    std::printf("%d devices, --jobs %-5d    %7.2f s  = %.2f x single (goal <= 1.50, on a quiet "
                "machine <= 1.30)  peak RSS "
                "%.1f MB (goal <= 150)  CPU of quillon-cli %.2f s, of quillon-terminal %.2f s  "
                "report %s\n",
                devices, devices, all.seconds, allRatio, double(all.peakRssKb) / 1024.0,
                all.cpuSeconds, all.terminalCpuSeconds,
                allJobsComplete ? "complete" : "INCOMPLETE");

    if (std::getenv("FLEET_BENCH_SKIP_16"))
        return 0;
    bool sixteenComplete = false;
    const CliRun sixteen = applyToFleet(dir, devices, 16, fleetMode, sixteenComplete);
    const double bound = 16.0 / single; // devices per second the pacing allows
    const double throughput = devices / sixteen.seconds;
    std::printf("%d devices, --jobs 16       %7.2f s  = %.2f devices/s, %.1f %% of the pacing "
                "bound %.2f/s (goal >= 90 %%)  peak RSS %.1f MB  CPU of quillon-cli %.2f s, of "
                "quillon-terminal %.2f s  report %s\n",
                devices, sixteen.seconds, throughput, 100.0 * throughput / bound, bound,
                double(sixteen.peakRssKb) / 1024.0, sixteen.cpuSeconds, sixteen.terminalCpuSeconds,
                sixteenComplete ? "complete" : "INCOMPLETE");

    const bool met = allRatio <= 1.5 && all.peakRssKb <= 150 * 1024 && throughput >= 0.9 * bound &&
                     allJobsComplete && sixteenComplete;
    std::printf("goals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 3;
}
