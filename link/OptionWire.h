/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// One option on the wire: the read and the write requests of a single key,
// and what a batch of them is paced and told by. DeviceLink builds on this;
// the window's option calls (OptionExchange) build on DeviceLink.

#include "platform/ProtocolLimits.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillon::link
{

// Longest key ReadOption sends; the reply's room is the protocol's whole
// message, so any value a write can store is read back whole.
inline constexpr int MaxOptionKeyLength = platform::MaxOptionKeyBytes;
inline constexpr int MaxOptionMessageLength = platform::MaxOptionMessageBytes;

// The value of option `key` as raw bytes, with the device's status left in
// `word`; nothing when the read failed. An unterminated value fails with
// `word` still 2000; a key ReadOption would not send fails with `word`
// untouched. Kept as bytes so a compare never goes through a lossy conversion.
std::optional<QByteArray> ReadOptionBytes(std::int32_t handle, const QByteArray& key,
                                          std::uint16_t& word);

// Sends the option text (already scrambled where it must be) as a write
// request and returns the status.
std::uint16_t SendOptionText(std::int32_t handle, const QByteArray& text);

// How a batch shares the GUI thread with its window.
struct BatchPacing {
    // Lets the window repaint and take input before each entry (the default
    // does so only on the application's thread).
    std::function<void()> processEvents = defaultProcessEvents;
    // Waits after each entry; on the application's thread the default keeps
    // processing events meanwhile, so the window never looks hung, and
    // elsewhere it sleeps to the pause's end.
    std::function<void(int milliseconds)> pause = defaultPause;
    // Told before each entry: its position (1..total) and its key. Never the
    // value, which may be a password. Empty = no progress display.
    std::function<void(int position, int total, const QString& key)> progress;
    // Asked before each entry and before a retry: true ends the batch there,
    // and the entries not written count as not on the device. Empty = the
    // batch always runs to its end.
    std::function<bool()> stopRequested;
    // Told just before an entry goes out, once its compare-first reading (the
    // batch's own read, or the one it was handed) found the device holding
    // something else: the key, what the read gave (nothing when it failed)
    // and the read's status. Runs where the batch
    // runs; whatever it keeps is kept before the write. Empty = not told.
    std::function<void(const QString& key, const std::optional<QByteArray>& current,
                       std::uint16_t status)>
        beforeSend;
    // Told after each entry whether it is on the device. Empty = not told.
    std::function<void(const QString& key, bool onDevice)> entryDone;

    static void defaultProcessEvents();
    static void defaultPause(int milliseconds);
};

// Pause after every entry of a batch, the last one included.
inline constexpr int BatchPauseMs = 100;

// What became of one entry of a batch.
enum class EntryOutcome {
    AlreadyOnDevice, // the device held the value; nothing was sent
    Written,         // sent, and the device answered that it stored it
    FoundInPlace,    // sent without an answer, and a read afterwards found the value in place
    Refused,         // answered with a refusal (by the device, or by the library before sending)
    NoAnswer,        // sent or meant to be sent, and no answer came: time-out or lost link
    NotSent,         // the batch was stopped before this entry
};

} // namespace quillon::link
