// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OwnNetworks.h"

#include <arpa/inet.h>
#include <bit>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform
{

// Walks the getifaddrs() list and copies each IPv4 entry that has a netmask, so an interface with
// two addresses appears twice. Interfaces that are down are kept and only flagged. A failed call
// gives an empty list, just as finding no address does.
QList<InterfaceNetwork> ownIpv4Networks()
{
    QList<InterfaceNetwork> networks;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return networks;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // ifa_addr can be null, so it is tested before the family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const auto* mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask);
        InterfaceNetwork network;
        network.interfaceName = QString::fromLocal8Bit(entry->ifa_name);
        network.address = ntohl(address->sin_addr.s_addr);
        network.prefixLength = std::popcount(ntohl(mask->sin_addr.s_addr));
        network.up = (entry->ifa_flags & IFF_UP) != 0;
        network.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        networks << network;
    }
    ::freeifaddrs(list);
    return networks;
}

} // namespace platform
