/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Why a batch did not put every entry on the device, in a line the window
// shows beside "Set fail!": the keys the device refused, the keys that got
// no answer, and where a stop ended the batch. Keys only, never values.

#include "link/OptionWire.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace app
{

// How many entries a stopped batch had handled when it stopped; nothing
// when no entry was left unsent.
std::optional<int> entriesBeforeStop(const QList<quillon::link::EntryOutcome>& outcomes);

// "Stopped after 2 of 17"
QString stoppedAfterText(int handled, int total);

// e.g. "The device refused APN. Stopped after 4 of 17." Empty when every
// entry is on the device.
QString batchShortfallText(const QStringList& options,
                           const QList<quillon::link::EntryOutcome>& outcomes);

} // namespace app
