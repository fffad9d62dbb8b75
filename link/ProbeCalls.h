/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The library's calls that a device search makes: an open bounded by the
// caller's time-out, one read of one key, the close. They run on the
// caller's thread, not through the link call runner, because a search has
// many workers at a time, each with a link of its own.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quillon::link
{

struct ProbeOpen {
    std::int32_t handle = 0; // 0: no session opened
    bool reached = false;    // the peer took the connection, or the line opened
    int error = 0;           // errno of the failed open (ETIMEDOUT: nothing answered in time)
};

ProbeOpen openTcpProbe(const QByteArray& host, std::uint16_t port, int timeoutMs);
// `port`: "COMn" or the device's path, as the library opens it.
ProbeOpen openSerialProbe(const QByteArray& port, std::uint16_t deviceNumber, std::int32_t baud,
                          int timeoutMs);

struct ProbeReading {
    bool answered = false;
    QString value; // empty also when the device has no such option
};

ProbeReading readProbeKey(std::int32_t handle, const QByteArray& key, int timeoutMs);

void closeProbe(std::int32_t handle);

} // namespace quillon::link
