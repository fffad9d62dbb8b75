/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Reading and writing the device's named options over an open link.
//
// Texts go on the wire as the UTF-8 bytes of the QString; for the ASCII keys
// and values the tool writes this is the same as any single-byte code page.
// Values are compared byte for byte, letter case significant.

#include "link/PunParam.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// Longest key ReadOption sends, as the read request has always allowed; the
// reply's room is the protocol's whole message (COMMPRO_MAX_PAYLOAD bytes),
// so any value a write can store is read back whole.
inline constexpr int MaxOptionKeyLength = 198;
// The protocol's whole message (COMMPRO_MAX_PAYLOAD), for rules that must
// judge values before any link opens.
inline constexpr int MaxOptionMessageLength = 1024;

// The value of option `key` on the link `handle`, or an empty text when the
// read fails. A key over MaxOptionKeyLength bytes, or one holding a zero
// character, is not sent and reads as empty.
QString ReadOption(std::int32_t handle, const QString& key);

// The value of option `key` as raw bytes, with the device's status left in
// `word`; nothing when the read failed. An unterminated value fails with
// `word` still 2000; a key ReadOption would not send fails with `word`
// untouched. Kept as bytes so a compare never goes through a lossy conversion.
std::optional<QByteArray> ReadOptionBytes(std::int32_t handle, const QByteArray& key,
                                          std::uint16_t& word);

// The same read on the current link: DeviceHandle, status left in CommandWord.
QString ReadOption(const QString& key);

// Puts one option string "Key=Value" on the device. The device's value is read
// first; when that read succeeds and the value is already equal, nothing is
// sent. A hidden option ("~...") is scrambled when `scramble` is set.
// Returns true when the option is on the device (equal, or written with 2000).
// Throws OptionTooLongError when its scrambled form would be too long.
bool WriteOption(std::int32_t handle, const QString& option, bool scramble);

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
    Refused,         // answered with a refusal (by the device, or by the library before sending)
    NoAnswer,        // sent or meant to be sent, and no answer came: time-out or lost link
    NotSent,         // the batch was stopped before this entry
};

// The window's batch (DeviceLink::writeBatch) on the link `handle` with the
// window's words: the status of its last read is left in CommandWord and the
// "~OS" probe's choice in ScrambleHiddenKeys. Returns how many of the list's entries are on
// the device afterwards (the list's size means full success).
// Throws OptionTooLongError, ending the batch, for an over-long hidden option.
int writeOptionBatch(std::int32_t handle, const QStringList& list,
                     const BatchPacing& pacing = BatchPacing{});

// Sends the option text (already scrambled where it must be) as a write
// request and returns the status.
std::uint16_t SendOptionText(std::int32_t handle, const QByteArray& text);
