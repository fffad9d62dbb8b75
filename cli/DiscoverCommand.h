/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// "quillon-cli discover": which devices answer on the addresses and serial
// ports the user names. Read-only: each device sees a session open, three
// reads and the session close.

#include "cli/DiscoverRequest.h"

namespace cli
{

// Exit status: 0 at least one device found, 3 none, 1 bad input or an
// inventory that could not be written.
int runDiscover(const DiscoverRequest& request);

} // namespace cli
