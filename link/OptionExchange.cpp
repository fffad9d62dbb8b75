// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/OptionExchange.h"

#include "link/LinkCallRunner.h"
#include "link/OptionScrambler.h"
#include "link/PunParam.h"
#include "link/commpro.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace
{

// Room for any reply the protocol can carry: every value a write can put on
// the device comes back whole, so a compare never mistakes a long value for
// a different one.
constexpr int ReadBufferSize = COMMPRO_MAX_PAYLOAD;
constexpr int ReadTimeoutMs = 1000;
constexpr int WriteAnnouncedSize = 100;
constexpr int WriteTimeoutMs = 2000;

QString readOption(std::int32_t handle, const QString& key, std::uint16_t& word)
{
    return QString::fromUtf8(ReadOptionBytes(handle, key.toUtf8(), word).value_or(QByteArray()));
}

bool alreadyOnDevice(std::int32_t handle, const QByteArray& option)
{
    const qsizetype equalsAt = option.indexOf('=');
    // Without a key ("=..." or no "=") there is nothing to compare with.
    if (equalsAt <= 0)
        return false;
    std::uint16_t word = 0;
    const auto current = ReadOptionBytes(handle, option.left(equalsAt), word);
    return DeviceHolds(current, word, option.mid(equalsAt + 1));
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

std::uint16_t sendOption(std::int32_t handle, const QByteArray& text)
{
    // The library reads `length` bytes, which may exceed the announced size.
    QByteArray buffer(std::max<qsizetype>(WriteAnnouncedSize, text.size() + 1), '\0');
    std::memcpy(buffer.data(), text.constData(), static_cast<size_t>(text.size()));
    std::uint16_t word = COMMPRO_CMD_WRITE_OPTION;
    runLinkCall([&] {
        KAVEL_SENDCMD(handle, &word, buffer.data(), WriteAnnouncedSize,
                      static_cast<std::int32_t>(text.size() + 1), WriteTimeoutMs);
    });
    return word;
}

bool isHidden(const QByteArray& option)
{
    return option.startsWith('~');
}

// WriteOption with what became of the option. A batch that keeps what each
// write replaces is handed the reading compared against before anything is
// sent.
EntryOutcome putOption(std::int32_t handle, const QString& option, bool scramble,
                       const BatchPacing* pacing = nullptr)
{
    const QByteArray bytes = option.toUtf8();
    if (bytes.isEmpty())
        return EntryOutcome::Refused;
    const qsizetype equalsAt = bytes.indexOf('=');
    // Without a key ("=..." or no "=") there is nothing to compare with.
    if (equalsAt > 0) {
        std::uint16_t word = 0;
        const auto current = ReadOptionBytes(handle, bytes.left(equalsAt), word);
        if (DeviceHolds(current, word, bytes.mid(equalsAt + 1)))
            return EntryOutcome::AlreadyOnDevice;
        if (pacing && pacing->beforeSend)
            pacing->beforeSend(QString::fromUtf8(bytes.left(equalsAt)), current, word);
    }
    const QByteArray text = scramble && isHidden(bytes) ? ScrambleOption(bytes) : bytes;
    return outcomeOfWrite(sendOption(handle, text));
}

bool onDevice(EntryOutcome outcome)
{
    return outcome == EntryOutcome::AlreadyOnDevice || outcome == EntryOutcome::Written;
}

QString keyOf(const QString& option)
{
    return option.section(QLatin1Char('='), 0, 0);
}

// Whether the device wants the values of hidden keys scrambled, by its "~OS"
// option: missing, empty or "NONE" means scrambled. Nothing when the device
// did not answer the probe twice: a guess would store the scrambled text
// itself as the value on a device that takes plain values (or the reverse),
// and the batch would still count it as written.
std::optional<bool> probeScrambling(std::int32_t handle, std::uint16_t& word)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString os = readOption(handle, QStringLiteral("~OS"), word);
        if (word == COMMPRO_STATUS_OK || word == COMMPRO_STATUS_NO_SUCH_OPTION)
            return os.isEmpty() || os == QLatin1String("NONE");
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> ReadOptionBytes(std::int32_t handle, const QByteArray& key,
                                          std::uint16_t& word)
{
    if (key.size() > MaxOptionKeyLength || key.contains('\0'))
        return std::nullopt;

    std::array<char, ReadBufferSize> buffer{};
    std::memcpy(buffer.data(), key.constData(), static_cast<size_t>(key.size()));
    const auto length = static_cast<std::int32_t>(key.size() + 1);
    word = COMMPRO_CMD_READ_OPTION;
    runLinkCall([&] {
        KAVEL_SENDCMD(handle, &word, buffer.data(), ReadBufferSize, length, ReadTimeoutMs);
    });
    if (word != COMMPRO_STATUS_OK)
        return std::nullopt;

    // The value must end inside the buffer: whatever the reply held, nothing
    // past the buffer's last byte is read, and an unterminated value is not
    // taken for a complete one.
    const char* valueStart = buffer.data() + length;
    const char* bufferEnd = buffer.data() + buffer.size();
    const char* terminator = std::find(valueStart, bufferEnd, '\0');
    if (terminator == bufferEnd)
        return std::nullopt;
    return QByteArray(valueStart, terminator - valueStart);
}

bool DeviceHolds(const std::optional<QByteArray>& current, std::uint16_t status,
                 const QByteArray& wanted)
{
    // "No such option" is a definite answer: the device holds no value, which
    // is what an empty value asks for, so a device that refuses unknown keys
    // is never sent one. Any other failed read proves nothing: an unreadable
    // device must not make an empty value look written.
    if (!current)
        return status == COMMPRO_STATUS_NO_SUCH_OPTION && wanted.isEmpty();
    return *current == wanted;
}

std::optional<QByteArray> ReadOptionValue(std::int32_t handle, const QString& key,
                                          std::uint16_t& word)
{
    return ReadOptionBytes(handle, key.toUtf8(), word);
}

QString ReadOption(std::int32_t handle, const QString& key)
{
    std::uint16_t word = 0;
    return readOption(handle, key, word);
}

QString ReadOption(const QString& key)
{
    return readOption(DeviceHandle, key, CommandWord);
}

bool WriteOption(std::int32_t handle, const QString& option, bool scramble)
{
    return onDevice(putOption(handle, option, scramble));
}

// Only the application's own thread has a window whose events are worth
// handling; a batch that runs on a link worker has none to keep alive.
void BatchPacing::defaultProcessEvents()
{
    if (onApplicationThread())
        QCoreApplication::processEvents();
}

void BatchPacing::defaultPause(int milliseconds)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The event loop's timers count whole milliseconds and wake up to one
    // late, and each pause's lateness would add up over a batch. So the loop
    // is left a little early and the rest slept out to the deadline, which
    // keeps the window from handling events for at most that little.
    constexpr auto SleptOut = std::chrono::milliseconds(2);
    const auto inLoop =
        duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now() - SleptOut);
    if (onApplicationThread() && inLoop.count() > 0) {
        QEventLoop loop;
        QTimer::singleShot(int(inLoop.count()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A sleep, too, wakes late: a few tenths of a millisecond on a busy or
    // virtual machine. Its last moments are yielded away instead.
    constexpr auto Yielded = std::chrono::microseconds(500);
    std::this_thread::sleep_until(deadline - Yielded);
    while (steady_clock::now() < deadline)
        std::this_thread::yield();
}

int writeOptionBatch(std::int32_t handle, const QStringList& list, const BatchPacing& pacing)
{
    return writeOptionBatch(handle, list, pacing, LinkWords{CommandWord, ScrambleHiddenKeys});
}

int writeOptionBatch(std::int32_t handle, const QStringList& list, const BatchPacing& pacing,
                     const LinkWords& words)
{
    const QList<EntryOutcome> outcomes = writeOptionBatchOutcomes(handle, list, pacing, words);
    return static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(), onDevice));
}

QList<EntryOutcome> writeOptionBatchOutcomes(std::int32_t handle, const QStringList& list,
                                             const BatchPacing& pacing, const LinkWords& words)
{
    const std::optional<bool> scramble = probeScrambling(handle, words.command);
    // Without the device's answer a hidden option is sent in no form, so
    // nothing goes out scrambled; it counts as written only when the device
    // already holds its value.
    words.scrambleHiddenKeys = scramble.value_or(false);
    const bool scrambleHidden = words.scrambleHiddenKeys;
    const auto put = [&](const QString& entry) {
        // Held back for want of the probe's answer: as unanswered as the probe.
        if (!scramble && entry.startsWith(QLatin1Char('~')))
            return alreadyOnDevice(handle, entry.toUtf8()) ? EntryOutcome::AlreadyOnDevice
                                                           : EntryOutcome::NoAnswer;
        return putOption(handle, entry, scrambleHidden, &pacing);
    };

    const auto stopped = [&] { return pacing.stopRequested && pacing.stopRequested(); };
    const auto total = static_cast<int>(list.size());
    QList<EntryOutcome> outcomes(total, EntryOutcome::NotSent);
    for (int i = 0; i < total; ++i) {
        const QString& entry = list[i];
        if (pacing.processEvents)
            pacing.processEvents();
        if (stopped())
            break;
        if (pacing.progress)
            pacing.progress(i + 1, total, keyOf(entry));
        const EntryOutcome first = put(entry);
        outcomes[i] = first;
        // No retry once a stop was asked for during the first attempt: on a
        // silent device it would cost the user another round of time-outs.
        if (!onDevice(first) && !stopped()) {
            const EntryOutcome retry = put(entry);
            // A value found in place after an unanswered write is that write's.
            outcomes[i] = first == EntryOutcome::NoAnswer && retry == EntryOutcome::AlreadyOnDevice
                              ? EntryOutcome::Written
                              : retry;
        }
        if (pacing.entryDone)
            pacing.entryDone(keyOf(entry), onDevice(outcomes[i]));
        if (pacing.pause)
            pacing.pause(BatchPauseMs);
    }
    return outcomes;
}
