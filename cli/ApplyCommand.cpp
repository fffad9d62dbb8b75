#include "cli/ApplyCommand.h"

#include "cli/DeviceRun.h"
#include "cli/Interruption.h"
#include "cli/Inventory.h"
#include "cli/OpenFilesLimit.h"
#include "cli/Profile.h"
#include "cli/ProfileFields.h"
#include "cli/Progress.h"
#include "cli/SerialPathMap.h"
#include "cli/WorkerPool.h"

#include "platform/SettingsLocation.h"
#include "profile/ModemOptions.h"

#include <QFile>
#include <cstdio>
#include <mutex>
#include <optional>
#include <unistd.h>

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

void writeAll(std::FILE* out, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    std::fflush(out);
}

// Collects every device's line for the report as it finishes.
class ReportSink
{
  public:
    ReportSink(std::FILE* file, bool toStandardOutput, bool withDiff, Progress& progress)
        : file_(file), toStandardOutput_(toStandardOutput), withDiff_(withDiff), progress_(progress)
    {
    }

    void record(const DeviceResult& result)
    {
        const QByteArray line = reportLine(result, withDiff_);
        const std::lock_guard lock(mutex_);
        if (file_)
            writeAll(file_, line);
        if (toStandardOutput_)
            writeAll(stdout, line);
        progress_.record(result);
    }

  private:
    std::mutex mutex_;
    std::FILE* file_;
    bool toStandardOutput_;
    bool withDiff_;
    Progress& progress_;
};

// A row's profile after the twelve checks: the option list "&Set" would send
// for it, or the first failing check's message.
struct CheckedOptions {
    std::optional<QStringList> options;
    QString error;
};

CheckedOptions checkedOptions(const Profile& profile)
{
    const FieldsLoad fields = checkedFields(profile);
    if (!fields.fields)
        return {std::nullopt, fields.error};
    return {buildModemOptionList(*fields.fields), QString()};
}

// A device the run did not reach because the user stopped it: untouched.
DeviceResult notStarted(const DevicePlan& device)
{
    DeviceResult result;
    result.device = device.device;
    result.name = device.name;
    result.status = DeviceStatus::Failed;
    result.errorMessage = QStringLiteral("not contacted: the run was stopped");
    return result;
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
        const InventoryLoad inventory =
            loadInventory(request.inventory, request.deviceNumber, keyFile);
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

    QList<DeviceAddress> addresses;
    for (const Row& row : rows)
        addresses << row.address;
    const auto serialPaths = SerialPathMap::assign(addresses);
    if (!serialPaths)
        return refused(
            QStringLiteral("too many serial devices: no COM number is left to map them to"));
    serialPaths->exportToEnvironment();

    ApplyPlan plan;
    // Rows that override nothing share one check and one list (the list's
    // copies share its data), so a large fleet is not checked row by row.
    std::optional<CheckedOptions> asProfiled;
    for (const Row& row : rows) {
        CheckedOptions overridden;
        const CheckedOptions* checked = &overridden;
        if (row.overrides.isEmpty()) {
            if (!asProfiled)
                asProfiled = checkedOptions(*profile.profile);
            checked = &*asProfiled;
        } else {
            Profile merged = *profile.profile;
            for (auto it = row.overrides.cbegin(); it != row.overrides.cend(); ++it)
                merged.insert(it.key(), it.value());
            overridden = checkedOptions(merged);
        }
        if (!checked->options)
            return refused(row.where + QStringLiteral("profile: ") + checked->error);
        DevicePlan device;
        device.device = row.device;
        device.name = row.name;
        device.target.address = row.address;
        device.target.deviceNumber = row.deviceNumber;
        if (row.address.serial())
            device.target.serialPortName = serialPaths->portName(row.address);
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
        std::fprintf(stderr, "quillon-cli: %s\n", plan.error.toUtf8().constData());
        return 1;
    }

    std::FILE* report = nullptr;
    if (!request.report.isEmpty()) {
        report = std::fopen(QFile::encodeName(request.report).constData(), "we");
        if (!report) {
            std::fprintf(stderr, "quillon-cli: cannot write the report %s\n",
                         request.report.toUtf8().constData());
            return 1;
        }
    }

    const FilesForJobs files = raiseOpenFilesLimit(request.jobs);
    if (files.reduced)
        std::fprintf(stderr,
                     "quillon-cli: --jobs %d cannot be honoured: the open-files limit is %lld "
                     "(hard limit reached); running %d jobs at once\n",
                     request.jobs, files.limit, files.jobs);

    const RunMode mode{
        request.check, request.diff, request.verifySeconds,
        HistorySettings{platform::historyDirectory(), request.historyKeep, keyFile, program}};
    const auto total = static_cast<int>(plan.devices.size());
    Progress progress(total, ::isatty(STDERR_FILENO) == 1);
    ReportSink sink(report, request.json, request.diff, progress);

    catchInterruption();
    QList<WireJob> jobs;
    for (const DevicePlan& device : plan.devices)
        jobs << WireJob{device.target.address.wire(), [&sink, &device, &mode] {
                            sink.record(interrupted() ? notStarted(device)
                                                      : applyToDevice(device, mode));
                        }};
    const PoolRun run = runOnWorkers(jobs, files.jobs);
    if (run.workersStarted < run.workersWanted)
        std::fprintf(stderr, "quillon-cli: the system started only %d of %d workers\n",
                     run.workersStarted, run.workersWanted);

    if (report)
        std::fclose(report);
    progress.finish(request.check);
    return applyExitStatus(progress.tally());
}

} // namespace cli
