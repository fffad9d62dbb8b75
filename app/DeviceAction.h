/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Only one device action (connection test, modem apply, wireless apply) runs
// at a time: they share the one DeviceHandle, and a batch lets the window
// handle clicks while it writes. The link itself is closed on every path by
// link/'s LinkSession.

#include <cstdint>
#include <functional>

namespace app
{

// Admits one device action at a time.
class DeviceActionGate
{
  public:
    // Told when the first action starts and when the last one ends, so the
    // window can grey its action buttons and finish a close it put off.
    std::function<void(bool running)> onRunningChanged;

    bool running() const { return running_; }

    // Holds the gate for one action; an empty ticket means another action
    // is running and this one must not start.
    class Ticket
    {
      public:
        Ticket() = default;
        explicit Ticket(DeviceActionGate* gate) : gate_(gate) {}
        Ticket(Ticket&& other) noexcept : gate_(other.gate_) { other.gate_ = nullptr; }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        Ticket& operator=(Ticket&&) = delete;
        ~Ticket();
        explicit operator bool() const { return gate_ != nullptr; }

      private:
        DeviceActionGate* gate_ = nullptr;
    };

    [[nodiscard]] Ticket tryEnter();

  private:
    void leave();
    bool running_ = false;
};

} // namespace app
