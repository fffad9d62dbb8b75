/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// quillon-cli read: every key the modem apply can write, as the device holds it.

#include "cli/CommandLine.h"

namespace cli
{

// Prints Key=Value lines (or one JSON object) and returns the exit status:
// 0 read, 1 bad device, 2 the device stopped answering, 4 unreachable.
int runRead(const ReadRequest& request);

} // namespace cli
