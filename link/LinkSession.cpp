#include "link/LinkSession.h"

#include "link/DeviceControl.h"
#include "link/PunParam.h"
#include "link/commpro.h"

LinkSession::~LinkSession()
{
    finish();
}

void LinkSession::disableDevice()
{
    // Marked first: should the command fail half-way, the device is still
    // enabled again at the end.
    deviceDisabled_ = true;
    SetDeviceEnabledOn(DeviceHandle, false);
}

void LinkSession::finish() noexcept
{
    if (finished_)
        return;
    finished_ = true;
    // The control commands report through their status only, so nothing here
    // can throw; a lost link answers every call at once.
    if (deviceDisabled_ && DeviceHandle != 0)
        SetDeviceEnabledOn(DeviceHandle, true);
    if (DeviceHandle != 0)
        KAVEL_CLOSE(DeviceHandle);
    // No later action may pick up a handle that is already closed.
    DeviceHandle = 0;
}
