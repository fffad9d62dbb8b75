// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/DeviceLink.h"

#include "link/DeviceControl.h"
#include "link/LibraryCalls.h"
#include "link/LinkCallRunner.h"
#include "link/OptionScrambler.h"

#include <algorithm>

namespace quillon::link
{

namespace
{

bool onDevice(EntryOutcome outcome)
{
    return outcome == EntryOutcome::AlreadyOnDevice || outcome == EntryOutcome::Written ||
           outcome == EntryOutcome::FoundInPlace;
}

// What a write's status says about the option. Only a lost link or a
// time-out leaves it open: the request may have reached the device and been
// stored. Every other status is an answer (the device's, or the library's
// refusal to send at all).
EntryOutcome outcomeOfWrite(std::uint16_t word)
{
    if (word == COMMPRO_STATUS_OK)
        return EntryOutcome::Written;
    if (word == COMMPRO_STATUS_TIMEOUT || word == COMMPRO_STATUS_LINK_LOST)
        return EntryOutcome::NoAnswer;
    return EntryOutcome::Refused;
}

bool lost(std::uint16_t status)
{
    // A closed handle answers as a lost link does: nothing later can get through.
    return status == COMMPRO_STATUS_LINK_LOST || status == COMMPRO_STATUS_BAD_HANDLE;
}

QString keyOf(const QString& option)
{
    return option.section(QLatin1Char('='), 0, 0);
}

} // namespace

int countOnDevice(const QList<EntryOutcome>& outcomes)
{
    return static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(), onDevice));
}

std::unique_ptr<DeviceLink> DeviceLink::open(const LinkAddress& address)
{
    const std::int32_t handle = OpenLink(address);
    if (handle == 0)
        return nullptr;
    return std::unique_ptr<DeviceLink>(new DeviceLink(handle));
}

DeviceLink::DeviceLink(std::int32_t handle)
    : ownHandle_(handle), handle_(ownHandle_), command_(ownCommand_),
      scrambleHiddenKeys_(ownScramble_), ownership_(Ownership::Owns)
{
}

DeviceLink::DeviceLink(LinkState state, Ownership ownership)
    : handle_(state.handle), command_(state.command), scrambleHiddenKeys_(state.scrambleHiddenKeys),
      ownership_(ownership)
{
}

DeviceLink::~DeviceLink()
{
    if (ownership_ == Ownership::Owns)
        close();
}

OptionReading DeviceLink::read(const QString& key)
{
    // A key the read request cannot carry is never sent.
    OptionReading reading{key, COMMPRO_STATUS_BAD_ARGUMENTS, {}};
    const QByteArray bytes = key.toUtf8();
    if (bytes.size() > MaxOptionKeyLength || bytes.contains('\0'))
        return reading;

    const std::optional<QByteArray> value = ReadOptionBytes(handle_, bytes, command_);
    reading.status = command_;
    // A value that does not end inside the buffer is no complete value.
    if (!value && command_ == COMMPRO_STATUS_OK)
        reading.status = COMMPRO_STATUS_REPLY_TOO_LARGE;
    if (value)
        reading.value = *value;
    return reading;
}

OptionReadBack DeviceLink::readMany(const QStringList& keys, const ReadBackPacing& pacing)
{
    OptionReadBack result;
    const auto total = static_cast<int>(keys.size());
    for (int i = 0; i < total; ++i) {
        if (result.linkLost) {
            result.readings << OptionReading{keys[i], COMMPRO_STATUS_LINK_LOST, {}};
            continue;
        }
        if (pacing.processEvents)
            pacing.processEvents();
        if (pacing.progress)
            pacing.progress(i + 1, total, keys[i]);
        OptionReading reading = read(keys[i]);
        result.linkLost = lost(reading.status);
        if (!result.linkLost)
            ++result.answered;
        result.readings << std::move(reading);
    }
    return result;
}

// Nothing when the device did not answer the probe twice: a guess would
// store the scrambled text itself as the value on a device that takes plain
// values (or the reverse), and the batch would still count it as written.
std::optional<bool> DeviceLink::probeScrambling()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<QByteArray> os = ReadOptionBytes(handle_, "~OS", command_);
        if (command_ == COMMPRO_STATUS_OK || command_ == COMMPRO_STATUS_NO_SUCH_OPTION) {
            const QByteArray value = os.value_or(QByteArray());
            scrambleHiddenKeys_ = value.isEmpty() || value == "NONE";
            probed_ = scrambleHiddenKeys_;
            return probed_;
        }
    }
    scrambleHiddenKeys_ = false;
    probed_.reset();
    return probed_;
}

void DeviceLink::disable()
{
    // Marked first: should the command fail half-way, the device is still
    // enabled again at the end.
    disabled_ = true;
    SetDeviceEnabledOn(handle_, false, command_);
}

EntryOutcome DeviceLink::writeOne(const QString& option, bool scramble)
{
    return put(option, scramble, BatchPacing{}, nullptr);
}

// The compare-first write of one entry. `scramble` is nothing when the probe
// got no answer: a hidden option is then held back, as unanswered as the
// probe, unless the device holds its value already.
EntryOutcome DeviceLink::put(const QString& option, std::optional<bool> scramble,
                             const BatchPacing& pacing, const OptionReading* known)
{
    const QByteArray bytes = option.toUtf8();
    if (bytes.isEmpty())
        return EntryOutcome::Refused;
    const bool hidden = bytes.startsWith('~');
    const bool heldBack = hidden && !scramble;
    const qsizetype equalsAt = bytes.indexOf('=');
    // Without a key ("=..." or no "=") there is nothing to compare with.
    if (equalsAt > 0) {
        const QString key = QString::fromUtf8(bytes.left(equalsAt));
        const OptionReading current = known && known->answered() ? *known : read(key);
        if (current.holds(bytes.mid(equalsAt + 1)))
            return EntryOutcome::AlreadyOnDevice;
        if (heldBack)
            return EntryOutcome::NoAnswer;
        if (pacing.beforeSend)
            pacing.beforeSend(key, current.isRead() ? std::optional(current.value) : std::nullopt,
                              current.status);
    } else if (heldBack) {
        return EntryOutcome::NoAnswer;
    }
    const QByteArray text = hidden && scramble.value_or(false) ? ScrambleOption(bytes) : bytes;
    return outcomeOfWrite(SendOptionText(handle_, text));
}

QList<EntryOutcome> DeviceLink::writeBatch(const QStringList& options, const BatchPacing& pacing,
                                           const ReadBeforeBatch* known)
{
    const std::optional<bool> scramble =
        known && known->scrambleHiddenKeys ? known->scrambleHiddenKeys : probeScrambling();
    scrambleHiddenKeys_ = scramble.value_or(false);
    const auto knownReading = [known](const QString& entry) -> const OptionReading* {
        if (!known)
            return nullptr;
        const auto found = known->readings.constFind(keyOf(entry));
        return found != known->readings.constEnd() ? &*found : nullptr;
    };

    const auto stopped = [&] { return pacing.stopRequested && pacing.stopRequested(); };
    const auto total = static_cast<int>(options.size());
    QList<EntryOutcome> outcomes(total, EntryOutcome::NotSent);
    for (int i = 0; i < total; ++i) {
        const QString& entry = options[i];
        if (pacing.processEvents)
            pacing.processEvents();
        if (stopped())
            break;
        if (pacing.progress)
            pacing.progress(i + 1, total, keyOf(entry));
        const EntryOutcome first = put(entry, scramble, pacing, knownReading(entry));
        outcomes[i] = first;
        // No retry once a stop was asked for during the first attempt: on a
        // silent device it would cost the user another round of time-outs.
        // The retry reads afresh: what the device holds after a failed write
        // is not what it held before.
        if (!onDevice(first) && !stopped()) {
            const EntryOutcome retry = put(entry, scramble, pacing, nullptr);
            // A value found in place after an unanswered write is that
            // write's, though the device never said so.
            outcomes[i] = first == EntryOutcome::NoAnswer && retry == EntryOutcome::AlreadyOnDevice
                              ? EntryOutcome::FoundInPlace
                              : retry;
        }
        if (pacing.entryDone)
            pacing.entryDone(keyOf(entry), onDevice(outcomes[i]));
        if (pacing.pause)
            pacing.pause(BatchPauseMs);
    }
    return outcomes;
}

ControlAnswer DeviceLink::restart()
{
    RestartDevice(handle_, command_);
    return controlAnswerOf(command_);
}

void DeviceLink::close() noexcept
{
    if (closed_)
        return;
    closed_ = true;
    // The control commands report through their status only, so nothing here
    // can throw; a lost link answers every call at once. Both wait as one
    // call: a hand-over to the link's worker costs a wake-up each way.
    // A link lost before its close cannot carry the enable: no answer.
    if (disabled_)
        enableAnswer_ = ControlAnswer::NoAnswer;
    if (handle_ != 0)
        runLinkCall(
            [enableAgain = disabled_, handle = handle_, &word = command_, &answer = enableAnswer_] {
                if (enableAgain)
                    answer = EnableDeviceAgain(handle, word);
                KAVEL_CLOSE(handle);
            });
    // No later step may pick up a handle that is already closed.
    handle_ = 0;
}

} // namespace quillon::link
