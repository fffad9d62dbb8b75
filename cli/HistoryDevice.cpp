// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HistoryDevice.h"

#include "history/HistoryEntry.h"

#include <cstdio>

using namespace profile;

namespace cli
{

// Gives a device its history name, from the serial line and device number or from host and port;
// on TCP/IP the device number plays no part. Warnings go to standard error.
QString historyDeviceOf(const LinkTarget& target)
{
    if (target.address.serial())
        return historySerialDeviceId(target.address.serialLine(), target.deviceNumber);
    return historyDeviceId(target.address.host, target.address.port);
}

void reportHistoryWarnings(const QStringList& warnings)
{
    for (const QString& warning : warnings)
        std::fprintf(stderr, "quillon-cli: %s\n", warning.toUtf8().constData());
}

} // namespace cli
