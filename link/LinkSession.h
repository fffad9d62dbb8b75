/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Owns the link an action opened (the non-zero DeviceHandle) until the action
// ends. finish() is the action's last step; when an error ends the action
// earlier, the destructor does the same, so no link is ever left open and no
// device is left disabled.

class LinkSession
{
  public:
    LinkSession() = default;
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Disables the device on the current link for the rest of the session.
    void disableDevice();

    // Enables the device again when the session disabled it, closes the link
    // and clears DeviceHandle. Runs once; later calls do nothing.
    void finish() noexcept;

  private:
    bool deviceDisabled_ = false;
    bool finished_ = false;
};
