// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ApplyCommand.h"

#include "cli/CheckedOutput.h"
#include "cli/DeviceRun.h"
#include "cli/HurryWatch.h"
#include "cli/Interruption.h"
#include "cli/Inventory.h"
#include "cli/LineText.h"
#include "cli/OpenFilesLimit.h"
#include "cli/Profile.h"
#include "cli/ProfileFields.h"
#include "cli/Progress.h"
#include "cli/WorkerPool.h"

#include "platform/SettingsLocation.h"
#include "profile/ModemOptions.h"
#include "profile/OptionValueRule.h"

#include <QFile>
#include <QSet>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace profile;

namespace cli
{

namespace
{

ApplyPlan refused(const QString& message)
{
    return ApplyPlan{{}, message};
}

// One row's device, before its profile is merged and checked.
struct Row {
    QString where; // "inventory FILE line N: " or "" for --device
    QString device;
    DeviceAddress address;
    std::uint16_t deviceNumber = 1;
    QString name;
    Profile overrides;
};

// Collects every device's line for the report as it finishes. A report that
// cannot be written does not stop the run: the devices' work goes on and
// counts as before, and the exit status tells that the report is lost.
// A device whose run ended (or never began) before it had a result of its
// own: named as every line names it, and failed.
DeviceResult failedBeforeItsResult(const DevicePlan& device)
{
    DeviceResult result;
    result.device = device.device;
    result.deviceNumber = device.target.deviceNumber;
    result.serialLine = device.target.address.serial();
    result.name = device.name;
    result.status = DeviceStatus::Failed;
    return result;
}

class ReportSink
{
  public:
    ReportSink(CheckedOutput* file, bool toStandardOutput, bool withDiff, Progress& progress)
        : file_(file), toStandardOutput_(toStandardOutput), withDiff_(withDiff), progress_(progress)
    {
    }

    void started(int index)
    {
        const std::lock_guard lock(mutex_);
        inProgress_.insert(index);
    }

    void record(int index, const DeviceResult& result)
    {
        const QByteArray line = reportLine(result, withDiff_);
        const std::lock_guard lock(mutex_);
        if (closed_)
            return;
        inProgress_.remove(index);
        recorded_.insert(index);
        write(line, result);
    }

    // The run ends before every device is done: a line for each one still
    // in progress and each not started, and none from a worker after them.
    void closeWithStopped(const QList<DevicePlan>& devices,
                          const std::function<DeviceResult(const DevicePlan&)>& untouched)
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        for (qsizetype i = 0; i < devices.size(); ++i) {
            const int index = static_cast<int>(i);
            if (recorded_.contains(index))
                continue;
            const DeviceResult result = inProgress_.contains(index)
                                            ? stoppedInProgress(devices.at(i))
                                            : untouched(devices.at(i));
            write(reportLine(result, withDiff_), result);
        }
    }

  private:
    static DeviceResult stoppedInProgress(const DevicePlan& device)
    {
        DeviceResult result = failedBeforeItsResult(device);
        // Its enable may have been on its way; no answer to it came.
        result.enable = ControlAnswer::NoAnswer;
        result.errorMessage = QStringLiteral("stopped while in progress: what the device holds "
                                             "is not known, and it may still be disabled");
        return result;
    }

    void write(const QByteArray& line, const DeviceResult& result)
    {
        if (file_)
            file_->write(line);
        if (toStandardOutput_)
            standardOutput().write(line);
        else if (!file_)
            // No report asked for: the devices' lines for a person instead.
            standardOutput().write(textLines(result, withDiff_));
        progress_.record(result);
    }

    std::mutex mutex_;
    QSet<int> inProgress_;
    QSet<int> recorded_;
    bool closed_ = false;
    CheckedOutput* file_;
    bool toStandardOutput_;
    bool withDiff_;
    Progress& progress_;
};

// Whether a profile named by a path is the program's standard input all the
// same ("/dev/stdin", "/proc/self/fd/0"): both could not read it to its end.
bool readsStandardInput(const QString& path)
{
    struct stat named {
    };
    struct stat input {
    };
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           ::fstat(STDIN_FILENO, &input) == 0 && named.st_dev == input.st_dev &&
           named.st_ino == input.st_ino;
}

// A device the run did not reach because the user stopped it: untouched.
DeviceResult notStarted(const DevicePlan& device)
{
    DeviceResult result = failedBeforeItsResult(device);
    result.errorMessage = QStringLiteral("not contacted: the run was stopped");
    return result;
}

// With --merge a row's profile can only be checked once its device has been
// read; it goes to the run as given.
DevicePlan mergingDevice(const Row& row, const Profile& given)
{
    DevicePlan device;
    device.device = row.device;
    device.name = row.name;
    device.target.address = row.address;
    device.target.deviceNumber = row.deviceNumber;
    device.mergeProfile = given;
    return device;
}

Profile withOverrides(const Profile& profile, const Row& row)
{
    Profile given = profile;
    for (auto it = row.overrides.cbegin(); it != row.overrides.cend(); ++it)
        given.insert(it.key(), it.value());
    return given;
}

// The given values a device could not take (too long, a control byte) are
// known before any device is read, so a merge refuses them before any link
// opens, as a whole profile is. The profile's text keys are the device's.
std::optional<QString> givenValueProblem(const Profile& given)
{
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        if (const auto problem = optionValueProblem(it.key(), it.value()))
            return problem;
    return std::nullopt;
}

} // namespace

ApplyPlan planApply(const ApplyRequest& request, const QString& keyFile, QIODevice& standardInput)
{
    const ProfileLoad profile = loadProfile(request.profile, keyFile, standardInput);
    if (!profile.profile)
        return refused(profile.error);

    QList<Row> rows;
    if (!request.device.isEmpty()) {
        const DeviceParse device = parseDevice(request.device);
        if (!device.address)
            return refused(QStringLiteral("--device: ") + device.error);
        rows << Row{QString(), request.device, *device.address, request.deviceNumber, QString(),
                    {}};
    } else {
        if (request.inventory == QLatin1String("-") && readsStandardInput(request.profile))
            return refused(QStringLiteral(
                "the profile and the inventory cannot both come from standard input"));
        const InventoryLoad inventory =
            loadInventory(request.inventory, request.deviceNumber, keyFile, standardInput);
        if (!inventory.rows)
            return refused(inventory.error);
        if (inventory.rows->isEmpty())
            return refused(QStringLiteral("inventory %1: lists no device").arg(request.inventory));
        for (const InventoryRow& row : *inventory.rows)
            rows << Row{
                QStringLiteral("inventory %1 line %2: ").arg(request.inventory).arg(row.line),
                row.device,
                row.address,
                row.deviceNumber,
                row.name,
                row.overrides};
    }

    ApplyPlan plan;
    // Rows that override nothing share one check and one list (the list's
    // copies share its data), so a large fleet is not checked row by row.
    std::optional<CheckedOptions> asProfiled;
    for (const Row& row : rows) {
        if (request.merge) {
            const Profile given = withOverrides(*profile.profile, row);
            if (const auto problem = givenValueProblem(given))
                return refused(row.where + QStringLiteral("profile: ") + *problem);
            plan.devices << mergingDevice(row, given);
            continue;
        }
        CheckedOptions overridden;
        const CheckedOptions* checked = &overridden;
        if (row.overrides.isEmpty()) {
            if (!asProfiled)
                asProfiled = checkedOptions(*profile.profile);
            checked = &*asProfiled;
        } else {
            overridden = checkedOptions(withOverrides(*profile.profile, row));
        }
        if (!checked->options)
            return refused(row.where + QStringLiteral("profile: ") + checked->error);
        DevicePlan device;
        device.device = row.device;
        device.name = row.name;
        device.target.address = row.address;
        device.target.deviceNumber = row.deviceNumber;
        device.options = *checked->options;
        plan.devices << device;
    }
    return plan;
}

int runApply(const ApplyRequest& request, const QString& keyFile, QIODevice& standardInput)
{
    return runApplyPlan(planApply(request, keyFile, standardInput), request, keyFile,
                        QStringLiteral("quillon-cli apply"));
}

int runApplyPlan(const ApplyPlan& plan, const ApplyRequest& request, const QString& keyFile,
                 const QString& program)
{
    if (!plan.error.isEmpty()) {
        // The message may quote the inventory or the profile: one line, whatever they hold.
        std::fprintf(stderr, "quillon-cli: %s\n", lineSafe(plan.error).toUtf8().constData());
        return 1;
    }

    std::optional<CheckedOutput> report;
    if (!request.report.isEmpty()) {
        std::FILE* file = std::fopen(QFile::encodeName(request.report).constData(), "we");
        if (!file) {
            std::fprintf(stderr, "quillon-cli: cannot write the report %s\n",
                         lineSafe(request.report).toUtf8().constData());
            return 1;
        }
        report.emplace(file, QStringLiteral("the report ") + request.report);
    }

    const FilesForJobs files = raiseOpenFilesLimit(request.jobs);
    if (files.reduced)
        std::fprintf(stderr,
                     "quillon-cli: --jobs %d cannot be honoured: the open-files limit is %lld "
                     "(hard limit reached); running %d jobs at once\n",
                     request.jobs, files.limit, files.jobs);

    const RunMode mode{request.check, request.diff, request.verifySeconds, request.waitSeconds,
                       HistorySettings{request.noHistory ? QString() : platform::historyDirectory(),
                                       request.historyKeep, keyFile, program,
                                       platform::historyTrustedFrom()}};
    const auto total = static_cast<int>(plan.devices.size());
    Progress progress(total, ::isatty(STDERR_FILENO) == 1);
    ReportSink sink(report ? &*report : nullptr, request.json, request.diff, progress);

    catchInterruption();
    const auto finalStatus = [&] {
        int status = 0;
        if (report) {
            report->close();
            if (report->failed())
                status |= OutputNotWrittenStatus;
        }
        progress.finish(request.check);
        return status | applyExitStatus(progress.tally());
    };
    QList<WireJob> jobs;
    for (qsizetype i = 0; i < plan.devices.size(); ++i) {
        const DevicePlan& device = plan.devices.at(i);
        const int index = static_cast<int>(i);
        jobs << WireJob{device.target.address.wire(), [&sink, &device, &mode, index] {
                            if (interrupted())
                                return sink.record(index, notStarted(device));
                            sink.started(index);
                            sink.record(index, applyToDevice(device, mode));
                        }};
    }
    // Asked twice to stop, the devices in hand get a bounded time to be
    // enabled again and closed; then the run ends with a line for each.
    HurryWatch watch([&] {
        sink.closeWithStopped(plan.devices, notStarted);
        std::_Exit(finishStandardOutput(finalStatus()));
    });
    const PoolRun run = runOnWorkers(jobs, files.jobs);
    if (run.workersStarted < run.workersWanted)
        std::fprintf(stderr, "quillon-cli: the system started only %d of %d workers\n",
                     run.workersStarted, run.workersWanted);

    watch.runOver();
    return finalStatus();
}

} // namespace cli
