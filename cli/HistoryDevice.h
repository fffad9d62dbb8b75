/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The history's side of the command line: the name a device goes by in the
// history, and where its troubles are told.

#include "cli/LinkWait.h"

#include <QStringList>

namespace cli
{

// The same name the window gives the device (history/HistoryEntry.h).
QString historyDeviceOf(const LinkTarget& target);

// A history that could not be kept is told on standard error, one line each;
// the apply itself goes on.
void reportHistoryWarnings(const QStringList& warnings);

} // namespace cli
