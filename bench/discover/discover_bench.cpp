// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli discover at fleet scale. One run, one fleet of simulated
// devices (1000 by default) on consecutive loopback addresses from 127.0.4.1,
// searched as the /22 that holds them (127.0.4.0/22: 1024 addresses, the 24
// without a device refusing):
//   discover over the /22 finds every device, and takes no longer than
//   apply --check over the same devices (which does more per device), both
//   at apply's default --jobs and at discover's;
//   a /24 where nothing listens (127.0.9.0/24) is searched in under 0.5 s.
// The inventory discover writes is the one apply --check reads, so both see
// the same devices. Loopback only.
//   discover_bench [DEVICES] [ROUNDS]

#include "terminal_process.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// Written once to profile.ini and read by both apply --check runs of every round, so those two
// runs differ only in their --jobs.
const QByteArray Profile = "[Config]\n~MODEM=2\nConnectMODEM=1\nAPN=iot.example.net\n"
                           "RedialTimeInterval=5\nRedialCount=3\nModemUserName=fleet\n"
                           "ModemDialNumber=*99#\n~AuthServer=0\n";

// The defaults stand for a run that never finished: exitCode -1 matches neither 0 nor 3, the codes
// main expects, so such a run makes the result incomplete.
struct Timed {
    int exitCode = -1;
    qint64 ms = 0;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to its end and blocks meanwhile. The clock starts before the process does, so
// launching it is part of the time.
Timed runCli(const QStringList& arguments)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(QUILLON_CLI_PATH), arguments);
    Timed timed;
    // False after ten minutes, and also when the program could not be started; both return the
    // defaults. QProcess buffers the output while it waits, so a long report cannot block the
    // child on a full pipe.
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished(5000);
        return timed;
    }
    timed.ms = clock.elapsed();
    // exitCode() means something only after a normal exit, so a crash is mapped to -1.
    timed.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    timed.out = process.readAllStandardOutput();
    timed.err = process.readAllStandardError();
    return timed;
}

// Takes a copy, so sorting leaves the caller's rounds in order. With an even count it is the upper
// of the two middle values: of 4 it returns index 2, the third smallest. The list must not be
// empty, which main ensures with at least one round.
qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Counts matching lines, not matches: a line that holds the text twice adds one.
int lines(const QByteArray& text, const QByteArray& containing)
{
    int count = 0;
    for (const QByteArray& line : text.split('\n'))
        if (line.contains(containing))
            ++count;
    return count;
}

} // namespace

int main(int argc, char* argv[])
{
    // atoi gives 0 for text that is not a number, and max turns that into 1.
    const int devices = argc > 1 ? std::max(1, std::min(1024, std::atoi(argv[1]))) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // A path already set in the environment wins over the built-in one.
    if (!std::getenv("QUILLON_TERMINAL"))
        ::setenv("QUILLON_TERMINAL", QUILLON_TERMINAL_PATH, 1);
    QTemporaryDir dir;
    QFile profile(dir.filePath(QStringLiteral("profile.ini")));
    if (!dir.isValid() || !profile.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the profile\n");
        return 1;
    }
    profile.write(Profile);
    // Closing flushes the text to disk before the first child process reads it.
    profile.close();

    quillon::testing::TerminalProcess fleet;
    std::string error;
    // Port 0 lets the system pick a free port, which is read back below and passed to every
    // discover.
    if (!fleet.start({"--fleet", std::to_string(devices), "--listen", "127.0.4.1:0"}, &error)) {
        std::fprintf(stderr, "the fleet did not start: %s\n", error.c_str());
        return 1;
    }
    const QString port = QString::number(fleet.port());
    const QString inventory = dir.filePath(QStringLiteral("found.csv"));

    std::vector<qint64> discover, check16, check256, empty;
    bool complete = true;
    for (int round = 0; round < rounds; ++round) {
        // Has to come first in the round: it writes the inventory that both apply runs below read.
        const Timed found =
            runCli({"discover", "127.0.4.0/22", "--port", port, "--json", "--csv", inventory});
        const int seen = lines(found.out, "\"state\":\"device\"");
        // Once false, complete stays false, so one bad round marks the whole benchmark.
        complete = complete && found.exitCode == 0 && seen == devices;
        discover.push_back(found.ms);

        // Without --jobs the tool uses its own default, which the printed text gives as 16.
        const Timed checked =
            runCli({"apply", "--check", "--profile", profile.fileName(), "--inventory", inventory});
        complete = complete && checked.exitCode == 0;
        check16.push_back(checked.ms);
        const Timed wide = runCli({"apply", "--check", "--jobs", "256", "--profile",
                                   profile.fileName(), "--inventory", inventory});
        complete = complete && wide.exitCode == 0;
        check256.push_back(wide.ms);

        const Timed nothing = runCli({"discover", "127.0.9.0/24", "--port", port});
        // Finding nothing is expected to end with exit code 3 here; a 0 would count as a failure.
        complete = complete && nothing.exitCode == 3;
        empty.push_back(nothing.ms);
        std::printf("round %d: discover %lld ms (%d devices), apply --check %lld ms (16 jobs), "
                    "%lld ms (256 jobs), empty /24 %lld ms\n",
                    round + 1, static_cast<long long>(found.ms), seen,
                    static_cast<long long>(checked.ms), static_cast<long long>(wide.ms),
                    static_cast<long long>(nothing.ms));
    }
    fleet.stop();

    // A double, so the ratios below keep their fraction: 900 ms against 1200 ms prints 0.75, where
    // integers would give 0.
    const double d = double(median(discover));
    std::printf("\nmedian of %d rounds, %d devices in 127.0.4.0/22:\n", rounds, devices);
    std::printf("  discover /22:                 %6.0f ms\n", d);
    std::printf("  apply --check, 16 jobs:       %6lld ms   discover/check = %.2f (goal <= 1)\n",
                static_cast<long long>(median(check16)), d / double(median(check16)));
    std::printf("  apply --check, 256 jobs:      %6lld ms   discover/check = %.2f (goal <= 1)\n",
                static_cast<long long>(median(check256)), d / double(median(check256)));
    std::printf("  discover /24, none listening: %6lld ms   (goal < 500 ms)\n",
                static_cast<long long>(median(empty)));
    std::printf("  every device found, every run ended as it should: %s\n",
                complete ? "yes" : "NO");
    // The time goals are only printed; the exit status depends on the device counts and exit codes
    // alone.
    return complete ? 0 : 1;
}
