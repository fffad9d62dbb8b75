// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/SerialPortChoice.h"

#include <QCoreApplication>
#include <QStringList>

namespace profile
{

using platform::SerialPortState;

namespace
{

// Resolves a COM port number to a device and words the result for the port list and the status
// line. Both listSerialPorts and serialPortStatus go through meaningOfComPort, so the two agree on
// which device is meant, and both ask the caller's probe for its state. stableDeviceName turns a
// device into the link name to save, and currentDevice turns a saved link back into the device
// behind it. Everything comes in as arguments and nothing is remembered between calls.
constexpr int HighestComPort = 256;

// Leaves out empty parts and gives a maker equal to the description only once. The result is empty
// when the port reports none of the three, and listSerialPorts relies on that to avoid a blank
// part between dashes.
QString describePort(const platform::SerialPortInfo& port)
{
    QStringList parts;
    for (const QString& part : {port.description, port.manufacturer})
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    if (!port.serialNumber.isEmpty())
        parts << QCoreApplication::translate("SerialPorts", "serial number %1")
                     .arg(port.serialNumber);
    return parts.join(QStringLiteral(", "));
}

// "/dev/serial/by-id/usb-X (now /dev/ttyUSB0)" when the name is a link.
QString nameWithDevice(const QString& name, const QList<platform::StableDeviceName>& names)
{
    // currentDevice gives back its argument when no link has that name, so equality means there is
    // no second name to show.
    const QString device = currentDevice(name, names);
    return device == name
               ? name
               : QCoreApplication::translate("SerialPorts", "%1 (now %2)").arg(name, device);
}

} // namespace

std::optional<int> comPortNumber(const QString& text)
{
    // Digits only, as the library reads the number after "COM": a blank or a
    // sign would make the open fail however the status line read it.
    int number = 0;
    // An empty text skips the loop and is refused by the test for numbers below 1.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Builds the number digit by digit: "12" gives 1, then 1 * 10 + 2 = 12. Leading zeros are
        // harmless, so "007" gives 7.
        number = number * 10 + (c.unicode() - u'0');
        // Tested after every digit, not at the end, so a long run of digits stops early and cannot
        // overflow the int: "9999" ends at 999.
        if (number > HighestComPort)
            return std::nullopt;
    }
    // Catches the empty text as well as "0" and "000".
    if (number < 1)
        return std::nullopt;
    return number;
}

QString defaultComDevice(int comNumber)
{
    // COM numbers start at 1 and ttyS numbers at 0, so COM1 is /dev/ttyS0. The number must already
    // be at least 1, as comPortNumber ensures.
    return QStringLiteral("/dev/ttyS") + QString::number(comNumber - 1);
}

QString comVariableName(int comNumber)
{
    // COM3 gives "COMMPRO_COM3". The name is only used in texts here; the variables' values arrive
    // in a map keyed by the number.
    return QStringLiteral("COMMPRO_COM") + QString::number(comNumber);
}

QString stableDeviceName(const QString& device, const QList<platform::StableDeviceName>& names)
{
    QString best;
    // Keeping the smallest matching link makes the answer independent of the list's order, so the
    // same device is saved under the same name each time its links are the same.
    for (const platform::StableDeviceName& name : names)
        if (name.target == device && (best.isEmpty() || name.link < best))
            best = name.link;
    return best.isEmpty() ? device : best;
}

QString currentDevice(const QString& name, const QList<platform::StableDeviceName>& names)
{
    // The reverse of stableDeviceName. It compares the link's whole name, so a plain device path
    // normally comes back unchanged.
    for (const platform::StableDeviceName& stable : names)
        if (stable.link == name)
            return stable.target;
    return name;
}

ComPortMeaning meaningOfComPort(int comNumber, const QString& choice,
                                const QMap<int, QString>& startUpVariables)
{
    using Source = ComPortMeaning::Source;
    const auto variable = startUpVariables.constFind(comNumber);
    // A variable that is set but empty counts as not set, and the choice or the default decides
    // instead.
    if (variable != startUpVariables.constEnd() && !variable->isEmpty())
        return {*variable, Source::Environment};
    if (!choice.isEmpty())
        return {choice, Source::Choice};
    return {defaultComDevice(comNumber), Source::Default};
}

QString serialPortStateWord(SerialPortState state)
{
    switch (state) {
    case SerialPortState::Usable:
        return QCoreApplication::translate("SerialPorts", "usable");
    case SerialPortState::Absent:
        return QCoreApplication::translate("SerialPorts", "not present");
    case SerialPortState::NoPermission:
        return QCoreApplication::translate("SerialPorts", "no permission");
    case SerialPortState::InUse:
        return QCoreApplication::translate("SerialPorts", "in use by another program");
    case SerialPortState::NotSerial:
        return QCoreApplication::translate("SerialPorts", "not a serial port");
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new state is not handled.
    return {};
}

SerialPortListing listSerialPorts(int comNumber, const QString& choice,
                                  const QMap<int, QString>& startUpVariables,
                                  const QList<platform::SerialPortInfo>& ports,
                                  const QList<platform::StableDeviceName>& names,
                                  const SerialPortProbeFunction& probe)
{
    const ComPortMeaning meaning = meaningOfComPort(comNumber, choice, startUpVariables);
    SerialPortListing listing;
    // Returns before any port is listed or probed: the variable overrides whatever the user could
    // pick. The single entry keeps index 0, which is also the initial selection.
    if (meaning.source == ComPortMeaning::Source::Environment) {
        listing.entries.append(
            {QCoreApplication::translate("SerialPorts", "%1 from the environment: %2")
                 .arg(comVariableName(comNumber), meaning.device),
             QString()});
        listing.choosable = false;
        return listing;
    }

    // The default always takes index 0 and carries an empty choice. If the same device is also
    // among the ports it gets a second entry, whose choice is its own name.
    const QString byDefault = defaultComDevice(comNumber);
    listing.entries.append({QCoreApplication::translate("SerialPorts", "Default: %1 - %2")
                                .arg(byDefault, serialPortStateWord(probe(byDefault))),
                            QString()});
    // The selection is set just before the matching port is appended, so the list's size at that
    // moment is the index that port will get.
    for (const platform::SerialPortInfo& port : ports) {
        QStringList parts{port.device};
        const QString description = describePort(port);
        if (!description.isEmpty())
            parts << description;
        parts << serialPortStateWord(probe(port.device));
        // The entry shows the device's present name but saves the stable one, so a choice can
        // outlast a change of the ttyUSB number.
        const QString saved = stableDeviceName(port.device, names);
        // A choice saved under the device's own name (no link existed then)
        // still finds its port.
        if (!choice.isEmpty() && (choice == saved || choice == port.device))
            listing.selected = int(listing.entries.size());
        listing.entries.append({parts.join(QStringLiteral(" - ")), saved});
    }
    // Index 0 belongs to the default, so a selection still at 0 means that no listed port matched
    // the choice.
    if (!choice.isEmpty() && listing.selected == 0) {
        // The size before the append is the new entry's index: the default and two ports make 3,
        // and the saved choice becomes entry 3.
        listing.selected = int(listing.entries.size());
        listing.entries.append(
            {choice + QStringLiteral(" - ") + serialPortStateWord(probe(choice)), choice});
    }
    return listing;
}

QString serialPortStatus(const QString& comText, const QString& choice,
                         const QMap<int, QString>& startUpVariables,
                         const QList<platform::StableDeviceName>& names,
                         const SerialPortProbeFunction& probe, int lastOpenError)
{
    // The text is parsed first because the lookup and the variable's name both need a valid
    // number; anything else ends with the range hint and no probe.
    const std::optional<int> number = comPortNumber(comText);
    if (!number)
        return QCoreApplication::translate("SerialPorts", "COM port numbers run from 1 to 256");
    const ComPortMeaning meaning = meaningOfComPort(*number, choice, startUpVariables);
    const QString com = QStringLiteral("COM") + QString::number(*number);
    //: The start of the status line: "COM1: " or "COM1 (COMMPRO_COM1 from the environment): "
    const QString prefix =
        meaning.source == ComPortMeaning::Source::Environment
            ? QCoreApplication::translate("SerialPorts", "%1 (%2 from the environment): ")
                  .arg(com, comVariableName(*number))
            : com + QStringLiteral(": ");

    const QString& device = meaning.device;
    // The probe gets the name as saved or set, which may be a link; the device behind it is looked
    // up only for the text.
    switch (probe(device)) {
    case SerialPortState::Usable:
        // The last error is told only in this state, since the other states already name a cause.
        // qt_error_string turns the errno value into the system's own wording.
        if (lastOpenError != 0)
            return prefix +
                   QCoreApplication::translate(
                       "SerialPorts", "%1 looks usable, but the last attempt to open it failed: %2")
                       .arg(nameWithDevice(device, names), qt_error_string(lastOpenError));
        return prefix + QCoreApplication::translate("SerialPorts", "%1 is present and usable")
                            .arg(nameWithDevice(device, names));
    case SerialPortState::Absent:
        return prefix + QCoreApplication::translate("SerialPorts",
                                                    "%1 is not present: is the adapter plugged in?")
                            .arg(device);
    case SerialPortState::NoPermission:
        return prefix + QCoreApplication::translate(
                            "SerialPorts",
                            "No permission to open %1: add your user to the dialout group "
                            "(sudo usermod -aG dialout $USER) and log in again")
                            .arg(device);
    case SerialPortState::InUse:
        return prefix +
               QCoreApplication::translate("SerialPorts", "%1 is in use by another program")
                   .arg(nameWithDevice(device, names));
    case SerialPortState::NotSerial:
        return prefix +
               QCoreApplication::translate("SerialPorts", "%1 is not a serial port").arg(device);
    }
    // Reached only if the probe returns a value outside the enumeration; the device is then named
    // without a state.
    return prefix + device;
}

} // namespace profile
