#include "cli/DeviceRun.h"

#include "cli/HistoryDevice.h"
#include "cli/Interruption.h"
#include "cli/ProfileKeys.h"

#include <QElapsedTimer>
#include <chrono>
#include <exception>
#include <thread>

namespace cli
{

namespace
{

struct OptionEntry {
    QString key;
    QByteArray value;
};

OptionEntry split(const QString& option)
{
    const QByteArray bytes = option.toUtf8();
    const qsizetype equals = bytes.indexOf('=');
    return {QString::fromUtf8(bytes.left(equals)), bytes.mid(equals + 1)};
}

QString shown(const QString& key, const QByteArray& value)
{
    return isSecretKey(key) ? HiddenValue : QString::fromUtf8(value);
}

// How the device's values stand against the list, judged by the batch's own
// compare-first rule, so a device left alone is one the batch would not write.
struct Comparison {
    QStringList differing;
    QList<KeyDiff> diff;
    // For each differing key: what the read showed and the value wanted.
    QList<std::pair<OptionReading, QByteArray>> readings;
};

Comparison compare(DeviceLink& link, const QStringList& options)
{
    Comparison result;
    for (const QString& option : options) {
        const OptionEntry entry = split(option);
        const OptionReading reading = link.read(entry.key);
        if (reading.holds(entry.value))
            continue;
        result.differing << entry.key;
        result.diff << KeyDiff{entry.key, shown(entry.key, reading.value),
                               shown(entry.key, entry.value)};
        result.readings << std::pair{reading, entry.value};
    }
    return result;
}

// The "~OS" probe the batch starts with, made first so that a device which
// takes the link but answers nothing is told apart from one that differs.
bool answers(DeviceLink& link)
{
    for (int attempt = 0; attempt < 2; ++attempt)
        if (link.read(QStringLiteral("~OS")).outcome != OptionReading::Outcome::NoAnswer)
            return true;
    return false;
}

// The device restarts once the link that asked for it closes and refuses
// links meanwhile; the first attempt waits a little so it cannot reach the
// device before it has gone down.
std::unique_ptr<DeviceLink> waitForLink(const LinkTarget& target, int seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    const auto pause = std::chrono::milliseconds(250);
    std::this_thread::sleep_for(pause);
    while (true) {
        if (auto link = DeviceLink::open(target))
            return link;
        if (Clock::now() + pause >= deadline || interrupted())
            return nullptr;
        std::this_thread::sleep_for(pause);
    }
}

void verify(const DevicePlan& plan, int seconds, DeviceResult& result)
{
    auto link = waitForLink(plan.target, seconds);
    if (!link) {
        result.status = DeviceStatus::Failed;
        result.verified = false;
        result.errorMessage =
            QStringLiteral("the device did not take a link again within %1 s after the restart")
                .arg(seconds);
        return;
    }
    if (!answers(*link)) {
        result.status = DeviceStatus::Failed;
        result.verified = false;
        result.errorMessage = QStringLiteral("the device did not answer after the restart");
        return;
    }
    const Comparison after = compare(*link, plan.options);
    link->close();
    result.verified = after.differing.isEmpty();
    if (*result.verified)
        return;
    result.status = DeviceStatus::Failed;
    result.failedKeys = after.differing;
    result.errorMessage = QStringLiteral("after the restart the device holds other values for: %1")
                              .arg(after.differing.join(QStringLiteral(", ")));
}

BeforeState beforeState(const OptionReading& reading)
{
    switch (reading.outcome) {
    case OptionReading::Outcome::Value:
        return BeforeState::Value;
    case OptionReading::Outcome::Missing:
        return BeforeState::Missing;
    case OptionReading::Outcome::NoAnswer:
        break;
    }
    return BeforeState::Unread;
}

// The compare has read every value the batch may replace: all of them are
// on disk before the first write goes out.
void recordBefore(HistoryRecorder* history, const Comparison& before)
{
    if (!history)
        return;
    for (qsizetype i = 0; i < before.differing.size(); ++i) {
        const auto& [reading, wanted] = before.readings.at(i);
        history->noteBefore(before.differing.at(i), beforeState(reading), reading.value, wanted);
    }
    history->saveBeforeWrite();
}

void run(const DevicePlan& plan, const RunMode& mode, DeviceResult& result,
         HistoryRecorder* history)
{
    auto link = DeviceLink::open(plan.target);
    if (!link) {
        result.status = DeviceStatus::Unreachable;
        result.errorMessage = QStringLiteral("can not connect with device");
        return;
    }
    if (!answers(*link)) {
        result.status = DeviceStatus::Unreachable;
        result.errorMessage = QStringLiteral("the device took the link but did not answer");
        return;
    }
    const Comparison before = compare(*link, plan.options);
    result.changedKeys = before.differing;
    if (mode.diff)
        result.diff = before.diff;
    if (before.differing.isEmpty()) {
        result.status = DeviceStatus::Ok;
        return;
    }
    if (mode.check) {
        result.status = DeviceStatus::Changed;
        return;
    }

    recordBefore(history, before);
    link->disableDevice();
    const int onDevice = link->writeBatch(plan.options);
    if (onDevice == plan.options.size()) {
        link->restart();
        link->close();
        result.status = DeviceStatus::Changed;
        if (mode.verifySeconds)
            verify(plan, *mode.verifySeconds, result);
        return;
    }
    // Which entries are missing: the batch counts them, the device tells which.
    const Comparison missing = compare(*link, plan.options);
    link->close();
    result.status = DeviceStatus::Failed;
    result.failedKeys = missing.differing;
    result.errorMessage = QStringLiteral("Set fail!");
    if (!missing.differing.isEmpty())
        result.errorMessage +=
            QStringLiteral(" Not on the device: ") + missing.differing.join(QStringLiteral(", "));
}

} // namespace

DeviceResult applyToDevice(const DevicePlan& plan, const RunMode& mode)
{
    QElapsedTimer clock;
    clock.start();
    DeviceResult result;
    result.device = plan.device;
    result.name = plan.name;
    std::optional<HistoryRecorder> history;
    if (mode.history.enabled() && !mode.check)
        history.emplace(mode.history, historyDeviceOf(plan.target));
    try {
        run(plan, mode, result, history ? &*history : nullptr);
    } catch (const std::exception& error) {
        // The link closed as the stack unwound; the device is enabled again.
        result.status = DeviceStatus::Failed;
        result.errorMessage = QString::fromUtf8(error.what());
    }
    if (history && history->hasValues()) {
        const bool changed = result.status == DeviceStatus::Changed;
        history->finish(changed ? HistoryResult::Changed : HistoryResult::Failed,
                        changed ? QStringList() : result.failedKeys);
        reportHistoryWarnings(history->warnings());
    }
    result.durationMs = clock.elapsed();
    return result;
}

} // namespace cli
