// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ProbeCalls.h"

#include "link/LibraryCalls.h"
#include "link/OptionWire.h"

#include <cstring>

namespace quillon::link
{

namespace
{

// The probe reads short identity values only; the key itself is bounded by
// what a read request may carry.
constexpr int ReadBufferSize = 200;
static_assert(MaxOptionKeyLength < ReadBufferSize);

ProbeOpen lastOpen(std::int32_t handle)
{
    if (handle != 0)
        return {handle, true, 0};
    return {0, KAVEL_LAST_OPEN_REACHED() != 0, KAVEL_LAST_OPEN_ERROR()};
}

} // namespace

ProbeOpen openTcpProbe(const QByteArray& host, std::uint16_t port, int timeoutMs)
{
    return lastOpen(KAVEL_INIT_WITHIN(COMMPRO_MODULE_TCP, host.constData(), port, 0, timeoutMs));
}

ProbeOpen openSerialProbe(const QByteArray& port, std::uint16_t deviceNumber, std::int32_t baud,
                          int timeoutMs)
{
    return lastOpen(
        KAVEL_INIT_WITHIN(COMMPRO_MODULE_SERIAL, port.constData(), deviceNumber, baud, timeoutMs));
}

ProbeReading readProbeKey(std::int32_t handle, const QByteArray& key, int timeoutMs)
{
    if (key.size() > MaxOptionKeyLength || key.contains('\0'))
        return {};
    char buffer[ReadBufferSize] = {};
    std::memcpy(buffer, key.constData(), size_t(key.size()));
    std::uint16_t word = COMMPRO_CMD_READ_OPTION;
    KAVEL_SENDCMD(handle, &word, buffer, ReadBufferSize, std::int32_t(key.size() + 1), timeoutMs);
    if (word == COMMPRO_STATUS_NO_SUCH_OPTION)
        return {true, QString()};
    if (word != COMMPRO_STATUS_OK)
        return {};
    // The buffer was zero-filled, so the value always ends inside it.
    buffer[ReadBufferSize - 1] = '\0';
    const char* value = buffer + key.size() + 1;
    return {true, QString::fromUtf8(value, qsizetype(std::strlen(value)))};
}

void closeProbe(std::int32_t handle)
{
    KAVEL_CLOSE(handle);
}

} // namespace quillon::link
