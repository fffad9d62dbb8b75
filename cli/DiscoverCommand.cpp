// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DiscoverCommand.h"

#include "cli/CheckedOutput.h"
#include "cli/DiscoverReport.h"
#include "cli/Interruption.h"
#include "cli/OpenFilesLimit.h"

#include "discovery/DiscoveryScan.h"
#include "profile/ModemKeys.h"
#include "serial/SerialPortList.h"

#include <QElapsedTimer>
#include <cstdio>
#include <unistd.h>

using namespace profile;
using namespace quillon::link;

namespace cli
{

namespace
{

// Runs a discovery search from a parsed request to an exit status. Found devices go to standard
// output as they turn up, while errors, the live count and the closing summary go to standard
// error, so the results can be piped on their own. The inventory file is opened before the search
// but written and committed only after it, from the list of devices that the found handler
// gathers.
void writeAll(std::FILE* out, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    // Flushed for each result, so a program reading from a pipe sees a device when it is found and
    // not when the buffer fills.
    std::fflush(out);
}

void complain(const QString& message)
{
    std::fprintf(stderr, "quillon-cli: %s\n", message.toUtf8().constData());
}

// The serial devices to try: the named ones, and with "serial" every port the
// system lists now.
QStringList serialDevices(const DiscoveryTargets& targets)
{
    QStringList devices = targets.serialPorts;
    if (targets.serialPortList)
        for (const platform::SerialPortInfo& port : platform::presentSerialPorts())
            if (!devices.contains(port.device))
                devices << port.device;
    return devices;
}

// A live "done/total" line on a terminal, at most ten times a second.
class ProgressLine
{
  public:
    explicit ProgressLine(bool live) : live_(live) { clock_.start(); }

    void show(std::uint64_t done, std::uint64_t total)
    {
        // The last update, with done equal to total, passes even within the 100 ms, so the line
        // can end on the full count.
        if (!live_ || (clock_.elapsed() - lastDraw_ < 100 && done < total))
            return;
        lastDraw_ = clock_.elapsed();
        std::fprintf(stderr, "\r%llu/%llu searched", static_cast<unsigned long long>(done),
                     static_cast<unsigned long long>(total));
        std::fflush(stderr);
        drawn_ = true;
    }
    void clear()
    {
        // Erases the line only if one was drawn, which keeps the escape codes out of a redirected
        // standard error.
        if (drawn_)
            std::fputs("\r\033[K", stderr);
        drawn_ = false;
    }

  private:
    bool live_;
    bool drawn_ = false;
    QElapsedTimer clock_;
    // Far enough back that the first call draws at once: at 0 ms the difference is 1000, above the
    // 100 needed.
    qint64 lastDraw_ = -1000;
};

} // namespace

int runDiscover(const DiscoverRequest& request)
{
    const auto targets = parseDiscoveryTargets(request.targets);
    if (!targets) {
        complain(targets.problem());
        return 1;
    }
    // Refuse an unwritable inventory before the search, not after it.
    std::optional<WholeOutputFile> csv;
    if (!request.csv.isEmpty()) {
        csv.emplace(request.csv, QStringLiteral("the inventory ") + request.csv);
        if (const QString error = csv->open(); !error.isEmpty()) {
            complain(QStringLiteral("--csv %1: %2").arg(request.csv, error));
            return 1;
        }
    }

    DiscoveryPlan plan;
    plan.targets = *targets;
    plan.serial = serialProbeTargets(serialDevices(plan.targets));
    if (!request.baudRates.isEmpty())
        plan.baudRates = request.baudRates;
    plan.port = request.port;
    plan.limits = ProbeLimits{request.timeoutMs, request.deviceNumber,
                              modemKeyText(ModemKey::ModemType).toLatin1(),
                              modemKeyText(ModemKey::Apn).toLatin1()};
    const FilesForJobs files = raiseOpenFilesLimit(request.jobs);
    plan.jobs = files.jobs;
    if (files.reduced)
        complain(QStringLiteral("only %1 links at once fit under the open-files limit of %2")
                     .arg(files.jobs)
                     .arg(files.limit));

    ProgressLine progress(::isatty(STDERR_FILENO) == 1);
    QList<FoundDevice> found;
    DiscoveryHandlers handlers;
    handlers.found = [&](const FoundDevice& device) {
        progress.clear();
        writeAll(stdout, request.json ? discoverJsonLine(device) : discoverTextLine(device));
        found << device;
    };
    handlers.progress = [&](std::uint64_t done, std::uint64_t total) {
        progress.show(done, total);
    };

    catchInterruption();
    QElapsedTimer clock;
    clock.start();
    const DiscoveryCounts counts = runDiscovery(plan, handlers, &interruptionFlag());
    progress.clear();
    complain(discoverSummary(counts, clock.elapsed()));

    // The devices found are on standard output all the same: the search's
    // own status stands, and the lost inventory adds its bit.
    const bool written = !csv || csv->finish(discoverInventory(found));
    return discoverExitStatus(counts) | (written ? 0 : OutputNotWrittenStatus);
}

} // namespace cli
