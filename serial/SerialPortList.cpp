// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/SerialPortList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace platform
{

QList<SerialPortInfo> presentSerialPorts()
{
    QList<SerialPortInfo> ports;
    const QList<QSerialPortInfo> found = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : found)
        ports.append(
            {port.systemLocation(), port.description(), port.manufacturer(), port.serialNumber()});
    return ports;
}

QList<StableDeviceName> readStableDeviceNames(const QString& directory)
{
    QList<StableDeviceName> names;
    const QFileInfoList links = QDir(directory).entryInfoList(
        QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        if (!link.isSymLink())
            continue;
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty())
            names.append({link.absoluteFilePath(), target});
    }
    return names;
}

} // namespace platform
