/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the other pages ask of the connection page: the link its fields
// describe, to open and to name, and the settings that link is saved with.

#include "app/Settings.h"

#include <QString>

namespace app
{

class ConnectionLink
{
  public:
    enum class LinkKind { Net, Com };

    // The link kind the page has chosen.
    virtual bool serialLinkChosen() const = 0;
    // The window-side preparation (ARP flush or agent kill), then the open;
    // DeviceHandle is 0 when it failed.
    virtual void OpenDeviceLink(LinkKind kind) = 0;
    // The page's link settings as they stand. Read before the link is
    // opened: the window takes input while the action waits for the device,
    // and what is saved is what the link was opened with.
    virtual SettingValues ConnectPageLinkSettings() const = 0;
    // The history of applies to the device the page names.
    virtual QString connectPageHistoryDevice() const = 0;
    // The device's address as the page shows it (host, or serial port).
    virtual QString deviceAddressText() const = 0;

  protected:
    ~ConnectionLink() = default;
};

} // namespace app
