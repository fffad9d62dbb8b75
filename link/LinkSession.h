/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The window's device link: a DeviceLink bound to the program-wide words
// (DeviceHandle, CommandWord, ScrambleHiddenKeys) that owns the link an
// action opened (the non-zero DeviceHandle) until the action ends. finish()
// is the action's last step; when an error ends the action earlier, the
// destructor does the same, so no link is ever left open and no device is
// left disabled.

#include "link/DeviceLink.h"

namespace quillon::link
{

class LinkSession : public DeviceLink
{
  public:
    LinkSession();

    // Disables the device on the current link for the rest of the session.
    void disableDevice() { disable(); }

    // Enables the device again when the session disabled it, closes the link
    // and clears DeviceHandle. Runs once; later calls do nothing.
    void finish() noexcept { close(); }
};

} // namespace quillon::link
