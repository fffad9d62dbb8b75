// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/OptionWire.h"

#include "link/LibraryCalls.h"
#include "link/LinkCallRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace quillon::link
{

static_assert(MaxOptionMessageLength == COMMPRO_MAX_PAYLOAD);

namespace
{

// Room for any reply the protocol can carry: every value a write can put on
// the device comes back whole, so a compare never mistakes a long value for
// a different one.
constexpr int ReadBufferSize = COMMPRO_MAX_PAYLOAD;
constexpr int ReadTimeoutMs = 1000;
constexpr int WriteAnnouncedSize = 100;
constexpr int WriteTimeoutMs = 2000;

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

std::uint16_t SendOptionText(std::int32_t handle, const QByteArray& text)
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

} // namespace quillon::link
