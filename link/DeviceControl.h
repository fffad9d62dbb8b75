/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The device's control commands. No status is examined: the device's answer to
// them changes nothing the tool does. Each leaves its status in `word`, the
// link's status word (the window's is CommandWord).

#include <cstdint>

namespace quillon::link
{

// Disabling (1003) keeps the user off the device while it is configured;
// enabling sends 1002 twice, then 1014 so the device refreshes its data.
void SetDeviceEnabledOn(std::int32_t handle, bool enable, std::uint16_t& word);

// Asks the device to restart (1004); it does so once the session ends.
// Always reports success.
bool RestartDevice(std::int32_t handle, std::uint16_t& word);

} // namespace quillon::link
