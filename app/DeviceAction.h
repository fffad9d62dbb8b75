#pragma once
// The rules every device action (connection test, modem apply, wireless
// apply) obeys: only one runs at a time, since they share the one
// DeviceHandle and a batch lets the window handle clicks while it writes; and
// a link once opened is closed on every path, with the device enabled again
// first when the action had disabled it.

#include <cstdint>
#include <functional>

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

// Owns the link an action opened (the non-zero DeviceHandle) until the action
// ends. finish() is the action's last step; when an error ends the action
// earlier, the destructor does the same, so no link is ever left open and no
// device is left disabled.
class LinkSession
{
  public:
    // enableDevice: sends the enable sequence on the current link.
    explicit LinkSession(std::function<void()> enableDevice);
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Called right after the action disabled the device.
    void deviceDisabled() { deviceDisabled_ = true; }

    // Enables the device again when it was disabled, closes the link and
    // clears DeviceHandle. Runs once; later calls do nothing.
    void finish() noexcept;

  private:
    std::function<void()> enableDevice_;
    bool deviceDisabled_ = false;
    bool finished_ = false;
};
