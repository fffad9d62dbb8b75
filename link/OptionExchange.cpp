// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/OptionExchange.h"

#include "link/DeviceLink.h"
#include "link/PunParam.h"
#include "platform/Utf8Text.h"

#include <optional>

namespace quillon::link
{

namespace
{

QString readOption(std::int32_t handle, const QString& key, std::uint16_t& word)
{
    return platform::textFromUtf8(
        ReadOptionBytes(handle, key.toUtf8(), word).value_or(QByteArray()));
}

} // namespace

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
    // A single write leaves no status behind: its words are its own.
    std::int32_t linkHandle = handle;
    std::uint16_t word = 0;
    bool scrambleWord = scramble;
    DeviceLink link({linkHandle, word, scrambleWord}, DeviceLink::Ownership::Borrows);
    const EntryOutcome outcome = link.writeOne(option, scramble);
    return outcome == EntryOutcome::AlreadyOnDevice || outcome == EntryOutcome::Written ||
           outcome == EntryOutcome::FoundInPlace;
}

QList<EntryOutcome> writeOptionBatchOutcomes(std::int32_t handle, const QStringList& list,
                                             const BatchPacing& pacing)
{
    // The window's link is closed by its session, not by this batch.
    std::int32_t linkHandle = handle;
    DeviceLink link({linkHandle, CommandWord, ScrambleHiddenKeys}, DeviceLink::Ownership::Borrows);
    return link.writeBatch(list, pacing);
}

int writeOptionBatch(std::int32_t handle, const QStringList& list, const BatchPacing& pacing)
{
    return countOnDevice(writeOptionBatchOutcomes(handle, list, pacing));
}

} // namespace quillon::link
