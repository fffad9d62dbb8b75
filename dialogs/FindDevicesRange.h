/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The range "Find devices" offers before the user types one: each network
// the machine itself is on, cut to the /22 around its own address when the
// network is larger, loopback left out. Computed and shown; a search starts
// only when the user asks for it.

#include "platform/OwnNetworks.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dialogs
{

inline constexpr int WidestDefaultPrefix = 22;

// CIDR texts ("10.20.0.0/22"), each network once, in interface order.
QStringList defaultSearchRanges(const QList<platform::InterfaceNetwork>& networks);

} // namespace dialogs
