// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/OptionReadBack.h"

#include "link/LinkSession.h"
#include "link/OptionExchange.h"
#include "link/PunParam.h"
#include "link/commpro.h"

namespace
{

// The read of command 11 with its status kept: a compare must tell "no such
// option" from "no answer", which ReadOption folds into one empty value.
OptionReading readOne(std::int32_t handle, const QString& key)
{
    OptionReading reading{key, COMMPRO_STATUS_BAD_ARGUMENTS, {}};
    const QByteArray bytes = key.toUtf8();
    if (bytes.size() > MaxOptionKeyLength || bytes.contains('\0'))
        return reading;

    std::uint16_t word = COMMPRO_STATUS_BAD_ARGUMENTS;
    const std::optional<QByteArray> value = ReadOptionBytes(handle, bytes, word);
    reading.status = word;
    // A value that does not end inside the buffer is no complete value.
    if (!value && word == COMMPRO_STATUS_OK)
        reading.status = COMMPRO_STATUS_REPLY_TOO_LARGE;
    if (value)
        reading.value = QString::fromUtf8(*value);
    return reading;
}

bool lost(std::uint16_t status)
{
    // A closed handle answers as a lost link does: nothing later can get through.
    return status == COMMPRO_STATUS_LINK_LOST || status == COMMPRO_STATUS_BAD_HANDLE;
}

} // namespace

OptionReadBack readOptionsAndClose(const QStringList& keys, const ReadBackPacing& pacing)
{
    // Owns the link from here on; it never disables the device, so closing
    // is all it does, also when an exception ends the read-back.
    LinkSession link;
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
        OptionReading reading = readOne(DeviceHandle, keys[i]);
        result.linkLost = lost(reading.status);
        if (!result.linkLost)
            ++result.answered;
        result.readings << std::move(reading);
    }
    link.finish();
    return result;
}
