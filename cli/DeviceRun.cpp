// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DeviceRun.h"

#include "cli/HistoryDevice.h"
#include "cli/Interruption.h"
#include "cli/LinkWait.h"
#include "cli/ProfileFields.h"
#include "cli/ProfileKeys.h"
#include "cli/ProfileMerge.h"
#include "history/HistoryStore.h"
#include "link/OptionScrambler.h"
#include "platform/Utf8Text.h"
#include "profile/OptionValueRule.h"

#include <QElapsedTimer>
#include <QHash>
#include <chrono>
#include <exception>
#include <thread>

using namespace profile;
using namespace quillon::link;

// The rule that refuses values before any link opens must judge by the
// limits the link works with.
static_assert(MaxOptionMessageBytes == MaxOptionMessageLength);
static_assert(MaxScrambledOptionText == MaxScrambledLength);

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
    return isSecretKey(key) ? HiddenValue : platform::textFromUtf8(value);
}

// How the device's values stand against the list, judged by the batch's own
// compare-first rule, so a device left alone is one the batch would not write.
struct Comparison {
    QStringList differing;
    QList<KeyDiff> diff;
    // For each differing key: what the read showed and the value wanted.
    QList<std::pair<OptionReading, QByteArray>> readings;
    // Every reading made, by key: the batch compares with these instead of
    // reading each key again.
    QHash<QString, OptionReading> byKey;
};

template <typename ReadKey> Comparison compare(ReadKey readKey, const QStringList& options)
{
    Comparison result;
    for (const QString& option : options) {
        const OptionEntry entry = split(option);
        const OptionReading reading = readKey(entry.key);
        result.byKey.insert(entry.key, reading);
        if (reading.holds(entry.value))
            continue;
        result.differing << entry.key;
        result.diff << KeyDiff{entry.key, shown(entry.key, reading.value),
                               shown(entry.key, entry.value)};
        result.readings << std::pair{reading, entry.value};
    }
    return result;
}

// What the batch's own answers tell, key by key; nothing is read again, so
// a link lost part-way costs no further waits and proves nothing false.
struct BatchKeys {
    QStringList written;   // acknowledged
    QStringList confirmed; // unanswered, then found in place by a read
    QStringList unknown;   // only keys that differed: an unanswered write of a
                           // value the device already held leaves it holding it
    QStringList refused;
    bool complete = true; // every entry is on the device
};

BatchKeys sortedByOutcome(const QStringList& options, const QList<EntryOutcome>& outcomes,
                          const QStringList& differing)
{
    BatchKeys keys;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString key = split(options[i]).key;
        switch (outcomes.value(i, EntryOutcome::NotSent)) {
        case EntryOutcome::AlreadyOnDevice:
            break;
        case EntryOutcome::Written:
            keys.written << key;
            break;
        case EntryOutcome::FoundInPlace:
            keys.confirmed << key;
            break;
        case EntryOutcome::Refused:
            keys.refused << key;
            keys.complete = false;
            break;
        case EntryOutcome::NoAnswer:
        case EntryOutcome::NotSent:
            if (differing.contains(key))
                keys.unknown << key;
            keys.complete = false;
            break;
        }
    }
    return keys;
}

Comparison compare(DeviceLink& link, const QStringList& options)
{
    return compare([&link](const QString& key) { return link.read(key); }, options);
}

DeviceValue deviceValue(const OptionReading& reading)
{
    return {reading.key, reading.status, reading.isRead() ? reading.text() : QString()};
}

// The option list for this device and how the device stands against it. With
// --merge every key the apply can write is read once, the profile completed
// from it and checked, and the comparison made on those same readings.
struct Resolved {
    QStringList options;
    Comparison before;
    QString error; // the merged profile failed a check or could not be made
};

Resolved resolve(DeviceLink& link, const DevicePlan& plan)
{
    if (!plan.mergeProfile)
        return {plan.options, compare(link, plan.options), QString()};
    QHash<QString, OptionReading> readings;
    DeviceValues values;
    for (const OptionReading& reading : link.readMany(deviceKeys()).readings) {
        readings.insert(reading.key, reading);
        values << deviceValue(reading);
    }
    const ProfileMerge merge = mergeProfileWithDevice(*plan.mergeProfile, values);
    if (!merge.profile)
        return {{}, {}, QStringLiteral("merge: ") + merge.error};
    const CheckedOptions checked = checkedOptions(*merge.profile);
    if (!checked.options)
        return {{}, {}, QStringLiteral("profile merged with the device: ") + checked.error};
    const auto readKey = [&](const QString& key) {
        const auto found = readings.constFind(key);
        return found != readings.constEnd() ? *found : link.read(key);
    };
    return {*checked.options, compare(readKey, *checked.options), QString()};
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
        if (auto link = DeviceLink::open(linkAddressOf(target)))
            return link;
        if (Clock::now() + pause >= deadline || interrupted())
            return nullptr;
        std::this_thread::sleep_for(pause);
    }
}

// Ctrl-C while the device restarts: the write and the restart stand, only
// the read-back is left undone, so nothing is known about it.
void stopBeforeReadBack(DeviceResult& result)
{
    result.verified.reset();
    result.errorMessage = QStringLiteral("stopped before the read-back");
}

void verify(const DevicePlan& plan, const QStringList& options, int seconds, DeviceResult& result)
{
    if (interrupted())
        return stopBeforeReadBack(result);
    auto link = waitForLink(plan.target, seconds);
    if (!link && interrupted())
        return stopBeforeReadBack(result);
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
    const Comparison after = compare(*link, options);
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
    if (reading.isRead())
        return BeforeState::Value;
    if (reading.isMissing())
        return BeforeState::Missing;
    return BeforeState::Unread;
}

// The batch of "&Set" as a worker runs it: no window to keep alive, the
// pauses slept out. It takes the compare's readings and the link's "~OS"
// answer instead of asking the device again.
QList<EntryOutcome> writeCompared(DeviceLink& link, const QStringList& options,
                                  const Comparison& before)
{
    BatchPacing pacing;
    pacing.processEvents = nullptr;
    pacing.pause = [](int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    };
    // Asked twice to stop: the batch ends after the write in hand.
    pacing.stopRequested = [] { return hurried(); };
    ReadBeforeBatch known;
    known.scrambleHiddenKeys = link.probedScrambling();
    known.readings = before.byKey;
    return link.writeBatch(options, pacing, &known);
}

// The compare has read every value the batch may replace: all of them are
// on disk before the first write goes out. Returns the save's error.
QString recordBefore(HistoryRecorder& history, const Comparison& before)
{
    for (qsizetype i = 0; i < before.differing.size(); ++i) {
        const auto& [reading, wanted] = before.readings.at(i);
        history.noteBefore(before.differing.at(i), beforeState(reading), reading.value, wanted);
    }
    return history.saveBeforeWrite();
}

// A write that could not be undone is not made: the history's trouble ends
// the device's run before its disable, with only the reads sent.
bool keptBefore(HistoryRecorder* history, const Comparison& before, const QString& historyFile,
                DeviceResult& result)
{
    if (!history)
        return true;
    const QString error = recordBefore(*history, before);
    if (!error.isEmpty()) {
        result.status = DeviceStatus::Failed;
        result.errorMessage = QStringLiteral("history not kept: ") + error;
        return false;
    }
    result.historyFile = historyFile;
    return true;
}

// What the device did not acknowledge makes the run a failure whatever its
// values: a restart it never confirmed may not come, and a device whose
// enable went unanswered may still be disabled (its keypad locked).
void judgeControlAnswers(DeviceResult& result)
{
    QStringList problems;
    if (result.restart && *result.restart != ControlAnswer::Done)
        problems << QStringLiteral("values written; the device did not confirm its restart");
    if (result.enable && *result.enable != ControlAnswer::Done)
        problems << QStringLiteral("the device may still be disabled");
    if (problems.isEmpty())
        return;
    if (!result.errorMessage.isEmpty())
        problems.prepend(result.errorMessage);
    result.status = DeviceStatus::Failed;
    result.errorMessage = problems.join(QStringLiteral("; "));
}

void run(const DevicePlan& plan, const RunMode& mode, DeviceResult& result,
         HistoryRecorder* history, std::unique_ptr<DeviceLink>& opened)
{
    AnsweringLink answering = openLinkThatAnswers(plan.target, mode.waitSeconds);
    if (!answering.link) {
        result.status = DeviceStatus::Unreachable;
        result.errorMessage = answering.error;
        result.errorReason = answering.reason;
        return;
    }
    opened = std::move(answering.link);
    DeviceLink* link = opened.get();
    const Resolved resolved = resolve(*link, plan);
    if (!resolved.error.isEmpty()) {
        link->close();
        result.status = DeviceStatus::Failed;
        result.errorMessage = resolved.error;
        return;
    }
    const QStringList& options = resolved.options;
    const Comparison& before = resolved.before;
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

    if (hurried()) {
        link->close();
        result.status = DeviceStatus::Failed;
        result.errorMessage = QStringLiteral("stopped before anything was written");
        return;
    }
    if (!keptBefore(history, before, mode.historyFile, result)) {
        link->close();
        return;
    }
    link->disable();
    const BatchKeys batch =
        sortedByOutcome(options, writeCompared(*link, options, before), before.differing);
    result.writtenKeys = batch.written;
    result.confirmedKeys = batch.confirmed;
    result.unknownKeys = batch.unknown;
    result.failedKeys = batch.refused;
    if (batch.complete) {
        result.restart = link->restart();
        link->close();
        result.enable = link->enableAnswer();
        result.status = DeviceStatus::Changed;
        // A device that did not confirm its restart may never take the new
        // values up: nothing a read-back found would be true of it.
        if (mode.verifySeconds && result.restart == ControlAnswer::Done)
            verify(plan, options, *mode.verifySeconds, result);
        return;
    }
    link->close();
    result.enable = link->enableAnswer();
    result.status = DeviceStatus::Failed;
    result.errorMessage = QStringLiteral("Set fail!");
    if (!batch.refused.isEmpty())
        result.errorMessage += QStringLiteral(" Refused by the device: ") +
                               batch.refused.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!batch.unknown.isEmpty())
        result.errorMessage += QStringLiteral(" No answer, so it is not known whether the device "
                                              "holds: ") +
                               batch.unknown.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (hurried())
        result.errorMessage += QStringLiteral(" Stopped: the batch was cut short.");
}

} // namespace

DeviceResult applyToDevice(const DevicePlan& plan, const RunMode& mode)
{
    QElapsedTimer clock;
    clock.start();
    DeviceResult result;
    result.device = plan.device;
    result.deviceNumber = plan.target.deviceNumber;
    result.serialLine = plan.target.address.serial();
    result.name = plan.name;
    std::optional<HistoryRecorder> history;
    RunMode deviceMode = mode;
    if (mode.history.enabled() && !mode.check) {
        const QString device = historyDeviceOf(plan.target);
        history.emplace(mode.history, device);
        deviceMode.historyFile = HistoryStore(mode.history.directory).fileFor(device);
    }
    std::unique_ptr<DeviceLink> link;
    try {
        run(plan, deviceMode, result, history ? &*history : nullptr, link);
    } catch (const std::exception& error) {
        result.status = DeviceStatus::Failed;
        result.errorMessage = QString::fromUtf8(error.what());
    }
    if (link) {
        // Closed here when an error ended the run early: the device is
        // enabled again, and how it took that is told like any other.
        link->close();
        result.enable = link->enableAnswer();
    }
    judgeControlAnswers(result);
    // No entry was begun when its first save failed: nothing to complete.
    if (history && history->hasValues() && !result.historyFile.isEmpty()) {
        const bool changed = result.status == DeviceStatus::Changed;
        history->finish(changed ? HistoryResult::Changed : HistoryResult::Failed,
                        changed ? QStringList() : result.failedKeys + result.unknownKeys);
    }
    if (history)
        reportHistoryWarnings(history->warnings());
    result.durationMs = clock.elapsed();
    return result;
}

} // namespace cli
