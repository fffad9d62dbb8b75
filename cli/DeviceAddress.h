/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Where one device is reached, as a user writes it on the command line or in
// an inventory: HOST[:PORT] for TCP/IP, comN[:BAUD] or a device path
// /dev/...[:BAUD] (any absolute path) for a serial line.

#include <QString>
#include <cstdint>
#include <optional>

namespace cli
{

inline constexpr std::uint16_t DefaultTcpPort = 4370;
inline constexpr std::int32_t DefaultBaudRate = 57600;

struct DeviceAddress {
    enum class Kind { Tcp, ComPort, DevicePath };

    Kind kind = Kind::Tcp;
    QString host; // Tcp: the address in plain dotted form
    std::uint16_t port = DefaultTcpPort;
    int comNumber = 0; // ComPort: 1..256
    QString path;      // DevicePath: as given
    std::int32_t baud = DefaultBaudRate;

    bool serial() const { return kind != Kind::Tcp; }

    // The serial line this address uses ("/dev/ttyS2"), symbolic links
    // resolved, so that two names of one line are known to be one line.
    QString serialLine() const;

    // Names the wire that a link to this address occupies: one TCP endpoint or
    // one serial line. Two links with the same wire must never be open at once.
    QString wire() const;
};

struct DeviceParse {
    std::optional<DeviceAddress> address;
    QString error; // set when address is empty
};

// Parses HOST[:PORT] (dotted IPv4; port 1..65535, 4370 by default),
// comN[:BAUD] (N 1..256, letters in any case) or /dev/...[:BAUD] (baud one of
// the standard rates, 57600 by default).
DeviceParse parseDevice(const QString& text);

// A device number as the link takes it: 0..65535.
std::optional<std::uint16_t> parseDeviceNumber(const QString& text);

} // namespace cli
