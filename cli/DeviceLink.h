/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// One worker's link to one device: the link functions of link/ bound to the
// handle this worker opened, closed on every path. Nothing here is shared
// between workers.

#include "cli/DeviceAddress.h"

#include "link/OptionExchange.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace cli
{

// The name the library opens for a serial address: "COMn". A device path is
// reached through a COM number that the program maps to it (SerialPathMap).
struct LinkTarget {
    DeviceAddress address;
    std::uint16_t deviceNumber = 1;
    QString serialPortName; // "COMn" for serial addresses
};

struct OptionReading {
    enum class Outcome { Value, Missing, NoAnswer } outcome = Outcome::NoAnswer;
    QByteArray value; // for Value
    std::uint16_t status = 0;

    // Whether this shows the device holding `wanted`, by the batch's own rule.
    bool holds(const QByteArray& wanted) const;
};

class DeviceLink
{
  public:
    // Opens a link; nothing when the device cannot be reached (bounded by the
    // library's connect and session time-outs).
    static std::unique_ptr<DeviceLink> open(const LinkTarget& target);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    OptionReading read(const QString& key);

    // Disables the device for the rest of the link; closing enables it again.
    void disableDevice();
    // The window's batch: "~OS" probe, compare-first writes, one retry, paced.
    // Returns what became of each entry, in list order.
    QList<EntryOutcome> writeBatch(const QStringList& options);
    void restart();
    // Enables the device again if it was disabled, then closes the link.
    void close() noexcept;

  private:
    explicit DeviceLink(std::int32_t handle) : handle_(handle) {}
    std::int32_t handle_ = 0;
    bool disabled_ = false;
    // This link's own words: workers never share the window's globals.
    std::uint16_t commandWord_ = 0;
    bool scrambleHiddenKeys_ = false;
};

} // namespace cli
