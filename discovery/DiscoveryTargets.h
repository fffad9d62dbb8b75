/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What a device search covers, as the user names it: single IPv4 addresses,
// CIDR blocks ("10.20.0.0/24"), dash ranges ("10.20.0.10-10.20.0.60"), the
// word "serial" (every serial port of the port list) and, one at a time,
// serial ports by name ("com3") or path ("/dev/ttyUSB0"). Nothing is widened:
// a CIDR block whose address has host bits set is refused rather than
// rounded to a block the user did not write.

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace quillon::link
{

struct Ipv4Range {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint64_t size() const { return std::uint64_t(last) - first + 1; }
};

struct DiscoveryTargets {
    QList<Ipv4Range> ranges;     // sorted, overlaps merged: each address once
    bool serialPortList = false; // "serial" was named
    QStringList serialPorts;     // "comN" and device paths, as written

    std::uint64_t addressCount() const;
    // The address at `index` (0 <= index < addressCount()), in ascending order.
    std::uint32_t address(std::uint64_t index) const;
};

// Parses every target; the first that is not one of the forms is the
// problem, which names the target at fault.
platform::Result<DiscoveryTargets> parseDiscoveryTargets(const QStringList& texts);

// Dotted text of an address.
QString ipv4Text(std::uint32_t address);

// A dotted IPv4 address of four decimal groups 0..255 (leading zeros allowed,
// no blanks, no names).
std::optional<std::uint32_t> parseIpv4(const QString& text);

// The most a search covers unless the user raises it.
inline constexpr std::uint64_t DefaultMaxAddresses = 4096;

} // namespace quillon::link
