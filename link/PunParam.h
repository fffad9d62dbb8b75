/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The program-wide link globals. One link is open at a time, so one handle and
// one command word are shared by every device action.

#include <cstdint>

namespace quillon::link
{

// Handle of the current link; 0 means no link is open.
extern std::int32_t DeviceHandle;
// In/out word of the control commands and of the read on the current link:
// the command code goes in, the device's status comes back out.
extern std::uint16_t CommandWord;
// Set by each batch's "~OS" probe: whether values of hidden keys go scrambled.
extern bool ScrambleHiddenKeys;

} // namespace quillon::link
