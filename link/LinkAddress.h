/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Where a device link goes: a TCP address and port, or a serial port with the
// device's number and the line's speed. The window (and later a headless
// caller) says which; link/ alone turns it into the library's call.

#include <QString>
#include <cstdint>
#include <variant>

namespace quillon::link
{

struct TcpLinkAddress {
    QString host; // handed over as typed, blanks included
    std::uint16_t port = 0;
};

struct SerialLinkAddress {
    // The port's name as the library takes it: "COM" and its number, or the
    // same in device-path form (see devicePathName).
    QString portName;
    std::uint16_t deviceNumber = 0;
    std::int32_t baudRate = 0;
};

using LinkAddress = std::variant<TcpLinkAddress, SerialLinkAddress>;

// "COMn" in the device-path form "\\.\COMn" that the connection page uses.
QString devicePathName(const QString& portName);

// Opens a link and returns its handle; 0 when the device could not be reached.
std::int32_t OpenLink(const LinkAddress& address);

} // namespace quillon::link
