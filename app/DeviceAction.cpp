// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeviceAction.h"

namespace app
{

// The ticket tryEnter returns keeps the gate shut until it is destroyed; an empty or moved-from
// ticket has no gate to leave.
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

} // namespace app
