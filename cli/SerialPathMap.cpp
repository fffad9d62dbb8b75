// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SerialPathMap.h"

#include <QSet>

namespace cli
{

namespace
{

// Gives each distinct device path a free COM number and publishes the pairs through the
// environment. Call assign() first, then exportToEnvironment() before a port is opened by the name
// portName() returns.
constexpr int HighestComNumber = 256;

QByteArray variableName(int number)
{
    return "COMMPRO_COM" + QByteArray::number(number);
}

} // namespace

std::optional<SerialPathMap> SerialPathMap::assign(const QList<DeviceAddress>& addresses)
{
    // Collected in a pass of its own, so a path early in the list cannot take a number that a
    // later comN address uses.
    QSet<int> taken;
    for (const DeviceAddress& address : addresses)
        if (address.kind == DeviceAddress::Kind::ComPort)
            taken.insert(address.comNumber);
    SerialPathMap map;
    int candidate = HighestComNumber;
    for (const DeviceAddress& address : addresses) {
        if (address.kind != DeviceAddress::Kind::DevicePath ||
            map.numberOfPath_.contains(address.path))
            continue;
        // The candidate only moves down: with COM256 taken, two paths get 255 and 254.
        while (candidate > 0 && (taken.contains(candidate) ||
                                 qEnvironmentVariableIsSet(variableName(candidate).constData())))
            --candidate;
        if (candidate == 0)
            return std::nullopt;
        map.numberOfPath_.insert(address.path, candidate);
        taken.insert(candidate);
    }
    return map;
}

void SerialPathMap::exportToEnvironment() const
{
    for (auto it = numberOfPath_.cbegin(); it != numberOfPath_.cend(); ++it)
        qputenv(variableName(it.value()).constData(), it.key().toLocal8Bit());
}

QString SerialPathMap::portName(const DeviceAddress& address) const
{
    // A path that was not given to assign() yields 0, hence "COM0".
    const int number = address.kind == DeviceAddress::Kind::DevicePath
                           ? numberOfPath_.value(address.path)
                           : address.comNumber;
    return QStringLiteral("COM%1").arg(number);
}

} // namespace cli
