/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the modem apply sends and stores, worked out from plain values so the
// rules can be checked without a window.

#include "profile/ModemFields.h"
#include "profile/SettingEntry.h"

#include <QList>
#include <QStringList>

namespace profile
{

// The option list for the device, in the order the device expects it.
QStringList buildModemOptionList(const ModemFields& fields);

// The modem keys saved after a fully successful apply, in writing order (the
// link settings are saved before them). The server's keys other than its switch
// are left out when the server is off, so the file keeps its older values.
QList<SettingEntry> modemSettingEntries(const ModemFields& fields);

} // namespace profile
