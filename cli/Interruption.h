/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Ctrl-C during a fleet run: a device whose batch is under way is finished
// (disabled devices enabled again, links closed) and the devices not yet
// started are left untouched and reported; a second Ctrl-C ends the program
// at once.

#include <atomic>

namespace cli
{

// Installs the handlers for SIGINT and SIGTERM.
void catchInterruption();

// True once the user asked the run to stop.
bool interrupted();
// The same as a flag a worker can watch.
const std::atomic<bool>& interruptionFlag();

} // namespace cli
