/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The device's modem options kept as a profile: the [Config] section of
// options.ini, so the file opens like the tool's own settings.

#include "profile/DeviceValue.h"
#include "profile/SettingEntry.h"

#include <QDate>
#include <QList>
#include <QString>

namespace profile
{

// One entry per option the device gave, in the values' order, the password
// marked secret. Options the device has not or could not give are left out:
// the profile holds only what is known. The server's kind follows, so the
// profile reopens with the same fields shown.
QList<SettingEntry> deviceProfileEntries(const DeviceValues& device);

// The profile's name: device-<address>-<yyyy-MM-dd>.ini; characters a file
// name cannot hold become "_".
QString deviceProfileFileName(const QString& address, const QDate& date);

// Writes `entries` to a new file at `path` (replacing one that is there) with
// secrets protected under `keyFile`. The file is private (0600) and appears
// whole or not at all. Throws WriteError when it cannot be written.
void writeDeviceProfile(const QString& path, const QString& keyFile,
                        const QList<SettingEntry>& entries);

} // namespace profile
