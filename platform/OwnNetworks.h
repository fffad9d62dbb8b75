/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The machine's own IPv4 addresses, one per interface address, as the system
// reports them now.

#include <QList>
#include <QString>
#include <cstdint>

namespace platform
{

struct InterfaceNetwork {
    QString interfaceName;
    std::uint32_t address = 0; // host order
    int prefixLength = 32;
    bool up = false;
    bool loopback = false;
};

QList<InterfaceNetwork> ownIpv4Networks();

} // namespace platform
