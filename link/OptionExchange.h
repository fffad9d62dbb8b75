/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Reading and writing the device's named options over an open link.
//
// Texts go on the wire as the UTF-8 bytes of the QString; for the ASCII keys
// and values the tool writes this is the same as any single-byte code page.
// Values are compared byte for byte, letter case significant.

#include "link/OptionWire.h"
#include "link/PunParam.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillon::link
{

// The value of option `key` on the link `handle`, or an empty text when the
// read fails. A key over MaxOptionKeyLength bytes, or one holding a zero
// character, is not sent and reads as empty.
QString ReadOption(std::int32_t handle, const QString& key);

// The same read on the current link: DeviceHandle, status left in CommandWord.
QString ReadOption(const QString& key);

// Puts one option string "Key=Value" on the device. The device's value is read
// first; when that read succeeds and the value is already equal, nothing is
// sent. A hidden option ("~...") is scrambled when `scramble` is set.
// Returns true when the option is on the device (equal, or written with 2000).
// Throws OptionTooLongError when its scrambled form would be too long.
bool WriteOption(std::int32_t handle, const QString& option, bool scramble);

// The window's batch (DeviceLink::writeBatch) on the link `handle` with the
// window's words: the status of its last read is left in CommandWord and the
// "~OS" probe's choice in ScrambleHiddenKeys. Returns how many of the list's entries are on
// the device afterwards (the list's size means full success).
// Throws OptionTooLongError, ending the batch, for an over-long hidden option.
int writeOptionBatch(std::int32_t handle, const QStringList& list,
                     const BatchPacing& pacing = BatchPacing{});
// The same batch, telling what became of each entry, in list order.
QList<EntryOutcome> writeOptionBatchOutcomes(std::int32_t handle, const QStringList& list,
                                             const BatchPacing& pacing = BatchPacing{});

} // namespace quillon::link
