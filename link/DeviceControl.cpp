#include "link/DeviceControl.h"

#include "link/LinkCallRunner.h"
#include "link/PunParam.h"
#include "link/commpro.h"

namespace
{

void sendControl(std::int32_t handle, std::uint16_t command, std::int32_t timeoutMs)
{
    CommandWord = command;
    runLinkCall([&] { KAVEL_SENDCMD(handle, &CommandWord, nullptr, 0, 0, timeoutMs); });
}

} // namespace

void SetDeviceEnabledOn(std::int32_t handle, bool enable)
{
    if (!enable) {
        sendControl(handle, COMMPRO_CMD_DISABLE_DEVICE, 2000);
        return;
    }
    sendControl(handle, COMMPRO_CMD_ENABLE_DEVICE, 1000);
    sendControl(handle, COMMPRO_CMD_ENABLE_DEVICE, 1000);
    sendControl(handle, COMMPRO_CMD_REFRESH_DATA, 1000);
}

bool RestartDevice(std::int32_t handle)
{
    sendControl(handle, COMMPRO_CMD_RESTART_DEVICE, 1000);
    return true;
}
