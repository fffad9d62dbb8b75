#include "app/DeviceAction.h"

#include "link/PunParam.h"
#include "link/commpro.h"

#include <utility>

DeviceActionGate::Ticket::~Ticket()
{
    if (gate_)
        gate_->leave();
}

DeviceActionGate::Ticket DeviceActionGate::tryEnter()
{
    if (running_)
        return Ticket{};
    running_ = true;
    if (onRunningChanged)
        onRunningChanged(true);
    return Ticket{this};
}

void DeviceActionGate::leave()
{
    running_ = false;
    if (onRunningChanged)
        onRunningChanged(false);
}

LinkSession::LinkSession(std::function<void()> enableDevice)
    : enableDevice_(std::move(enableDevice))
{
}

LinkSession::~LinkSession()
{
    finish();
}

void LinkSession::finish() noexcept
{
    if (finished_)
        return;
    finished_ = true;
    // The control commands report through their status only, so nothing here
    // can throw; a lost link answers every call at once.
    if (deviceDisabled_ && enableDevice_)
        enableDevice_();
    if (DeviceHandle != 0)
        KAVEL_CLOSE(DeviceHandle);
    // No later action may pick up a handle that is already closed.
    DeviceHandle = 0;
}
