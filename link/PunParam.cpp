// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PunParam.h"

namespace quillon::link
{

// Defines the shared link state; at start no link is open.
std::int32_t DeviceHandle = 0;
std::uint16_t CommandWord = 0;
bool ScrambleHiddenKeys = false;

} // namespace quillon::link
