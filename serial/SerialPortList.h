/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The serial ports the system has now, as the desktop's serial port support
// describes them, and the stable names udev gives USB adapters.

#include <QList>
#include <QString>

namespace platform
{

struct SerialPortInfo {
    QString device; // e.g. /dev/ttyUSB0
    QString description;
    QString manufacturer;
    QString serialNumber;
};

// A name under /dev/serial/by-id and the device it points to now.
struct StableDeviceName {
    QString link;   // e.g. /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K4ZQ1-if00-port0
    QString target; // e.g. /dev/ttyUSB0
};

QList<SerialPortInfo> presentSerialPorts();

// The links of `directory` with their targets resolved; a link whose target
// is gone is left out. None when the directory does not exist (no USB serial
// adapter has been plugged in since boot).
QList<StableDeviceName>
readStableDeviceNames(const QString& directory = QStringLiteral("/dev/serial/by-id"));

} // namespace platform
