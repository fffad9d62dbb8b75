// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FindDevicesRange.h"

#include <algorithm>

namespace dialogs
{

// Turns the machine's own networks into CIDR texts to search. Unsuitable interfaces are skipped,
// and the rest are narrowed to WidestDefaultPrefix where they are wider and masked to their base
// address.
QStringList defaultSearchRanges(const QList<platform::InterfaceNetwork>& networks)
{
    QStringList ranges;
    for (const platform::InterfaceNetwork& network : networks) {
        const bool loopbackAddress = (network.address >> 24) == 127;
        // A /32 is the machine alone: no other device on it.
        if (!network.up || network.loopback || loopbackAddress || network.prefixLength >= 32 ||
            network.prefixLength < 0)
            continue;
        const int prefix = std::max(network.prefixLength, WidestDefaultPrefix);
        const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t(0) << (32 - prefix);
        const std::uint32_t base = network.address & mask;
        const QString range = QStringLiteral("%1.%2.%3.%4/%5")
                                  .arg(base >> 24)
                                  .arg((base >> 16) & 255)
                                  .arg((base >> 8) & 255)
                                  .arg(base & 255)
                                  .arg(prefix);
        // Two addresses on one network give the same text.
        if (!ranges.contains(range))
            ranges << range;
    }
    return ranges;
}

} // namespace dialogs
