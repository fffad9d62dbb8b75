/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Which device a COM port number means, and how the connection page tells
// the user about the serial ports: the stable name a choice is saved under,
// the entries of the "Port:" list and the status line under the serial
// fields. No window and no file access: callers pass what they found.

#include "serial/SerialPortList.h"
#include "serial/SerialPortProbe.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace profile
{

// The n of "COMn" (1..256, digits only) as the library takes it; nothing for
// other text.
std::optional<int> comPortNumber(const QString& text);

// What COMn means without any choice: /dev/ttyS<n-1>.
QString defaultComDevice(int comNumber);

// The environment variable through which COMn is given another device.
QString comVariableName(int comNumber);

// The name a device is best saved under: its /dev/serial/by-id link, which
// follows the adapter whatever ttyUSB number it gets next time; the device
// itself when it has none. With several links the first by name wins.
QString stableDeviceName(const QString& device, const QList<platform::StableDeviceName>& names);

// The device a stable name points to now; the name itself when no link of
// `names` has it.
QString currentDevice(const QString& name, const QList<platform::StableDeviceName>& names);

struct ComPortMeaning {
    enum class Source { Default, Choice, Environment };
    QString device;
    Source source = Source::Default;
};

// What COMn means: a variable of the environment the program started with
// wins over the user's choice, which wins over /dev/ttyS<n-1>.
ComPortMeaning meaningOfComPort(int comNumber, const QString& choice,
                                const QMap<int, QString>& startUpVariables);

// One entry of the "Port:" list; `choice` is what picking it saves ("" for
// the default meaning of COMn).
struct SerialPortEntry {
    QString text;
    QString choice;
    bool operator==(const SerialPortEntry&) const = default;
};

using SerialPortProbeFunction = std::function<platform::SerialPortState(const QString& device)>;

struct SerialPortListing {
    QList<SerialPortEntry> entries;
    int selected = 0;      // the entry of the meaning in force
    bool choosable = true; // false while the environment decides
    bool operator==(const SerialPortListing&) const = default;
};

// The list for COMn: the default meaning first, then each port present with
// its description, maker, serial number and state; a saved choice that is
// not present stays in the list, marked so. While the environment decides,
// the list holds that one entry and cannot be changed.
SerialPortListing listSerialPorts(int comNumber, const QString& choice,
                                  const QMap<int, QString>& startUpVariables,
                                  const QList<platform::SerialPortInfo>& ports,
                                  const QList<platform::StableDeviceName>& names,
                                  const SerialPortProbeFunction& probe);

// The state as a list entry shows it ("usable", "in use", ...).
QString serialPortStateWord(platform::SerialPortState state);

// The status line: which device COMn means now and whether it can be opened.
// `comText` is the COM number field's text. `lastOpenError` is the library's
// reason (an errno value) why the last open of this device failed, 0 for
// none; it is told when the device looks usable from outside, since then only
// the library knows what stood in the way.
QString serialPortStatus(const QString& comText, const QString& choice,
                         const QMap<int, QString>& startUpVariables,
                         const QList<platform::StableDeviceName>& names,
                         const SerialPortProbeFunction& probe, int lastOpenError = 0);

} // namespace profile
