/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// How "quillon-cli discover" tells what it found: a text line or a JSON
// object per address that answered, an inventory that "apply --inventory"
// takes as it is, and the closing count.

#include "discovery/DiscoveryScan.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace cli
{

// The device as apply and read take it: "HOST:PORT" or "PATH:BAUD".
QString deviceText(const quillon::link::FoundDevice& found);

QByteArray discoverTextLine(const quillon::link::FoundDevice& found);
QByteArray discoverJsonLine(const quillon::link::FoundDevice& found);

// The found devices (state "device" only) as CSV with the columns device,
// name and device_number, ordered by address.
QByteArray discoverInventory(QList<quillon::link::FoundDevice> found);

QString discoverSummary(const quillon::link::DiscoveryCounts& counts, qint64 elapsedMs);

// 0 when a device was found, 3 when none.
int discoverExitStatus(const quillon::link::DiscoveryCounts& counts);

} // namespace cli
