// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSession.h"

#include "link/DeviceControl.h"
#include "link/LinkCallRunner.h"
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
    // can throw; a lost link answers every call at once. Both wait as one
    // call: a hand-over to the link's worker costs a wake-up each way.
    if (DeviceHandle != 0)
        runLinkCall([enableAgain = deviceDisabled_, handle = DeviceHandle] {
            if (enableAgain)
                SetDeviceEnabledOn(handle, true);
            KAVEL_CLOSE(handle);
        });
    // No later action may pick up a handle that is already closed.
    DeviceHandle = 0;
}
