// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/DeviceControl.h"

#include "link/LibraryCalls.h"
#include "link/LinkCallRunner.h"

namespace quillon::link
{

namespace
{

void sendControl(std::int32_t handle, std::uint16_t command, std::int32_t timeoutMs,
                 std::uint16_t& word)
{
    word = command;
    runLinkCall([&] { KAVEL_SENDCMD(handle, &word, nullptr, 0, 0, timeoutMs); });
}

} // namespace

void SetDeviceEnabledOn(std::int32_t handle, bool enable, std::uint16_t& word)
{
    if (!enable) {
        sendControl(handle, COMMPRO_CMD_DISABLE_DEVICE, 2000, word);
        return;
    }
    sendControl(handle, COMMPRO_CMD_ENABLE_DEVICE, 1000, word);
    sendControl(handle, COMMPRO_CMD_ENABLE_DEVICE, 1000, word);
    sendControl(handle, COMMPRO_CMD_REFRESH_DATA, 1000, word);
}

bool RestartDevice(std::int32_t handle, std::uint16_t& word)
{
    sendControl(handle, COMMPRO_CMD_RESTART_DEVICE, 1000, word);
    return true;
}

} // namespace quillon::link
