/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Ctrl-C during a fleet run: a device whose batch is under way is finished
// (disabled devices enabled again, links closed) and the devices not yet
// started are left untouched and reported. A second Ctrl-C cuts the batches
// in hand short: each ends after the write in hand, its device is enabled
// again and closed, and the run ends within a bound with a report line for
// every device. Only a third ends the program at once.

#include <atomic>

namespace cli
{

// Installs the handlers for SIGINT and SIGTERM.
void catchInterruption();

// True once the user asked the run to stop.
bool interrupted();
// The same as a flag a worker can watch.
const std::atomic<bool>& interruptionFlag();

// True once the user asked a second time: the work in hand is cut short.
bool hurried();

// A descriptor that becomes readable at each stop request (one byte each),
// for a thread that must act on the second without polling.
int interruptionNotices();

} // namespace cli
