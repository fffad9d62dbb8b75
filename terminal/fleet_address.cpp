// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/fleet_address.h"

#include "terminal/listen_address.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>

namespace quillon::terminal
{
namespace
{

// Does the fleet's address arithmetic on IPv4 addresses held as 32-bit numbers in host byte order,
// where neighbours differ by one. The functions add, compare or subtract these numbers, and
// fleetAddress turns the result back into text.
std::optional<std::uint32_t> hostOrder(const std::string& text)
{
    in_addr address{};
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

} // namespace

std::optional<std::string> fleetAddress(const std::string& first, unsigned index)
{
    const auto base = hostOrder(first);
    if (!base || std::uint64_t(*base) + index > 0xFFFFFFFFull)
        return std::nullopt;
    in_addr address{};
    address.s_addr = htonl(*base + index);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return std::string(text);
}

bool fleetAddressesAreLoopback(const std::string& first, unsigned count)
{
    // With no addresses, count - 1 below would wrap to the largest unsigned value.
    if (count == 0)
        return false;
    const auto last = fleetAddress(first, count - 1);
    // 127.0.0.0/8 is one block: first and last inside means all inside.
    return isLoopbackAddress(first) && last && isLoopbackAddress(*last);
}

std::optional<unsigned> fleetIndexOf(const std::string& first, unsigned count,
                                     const std::string& address)
{
    const auto base = hostOrder(first);
    const auto wanted = hostOrder(address);
    if (!base || !wanted || *wanted < *base || *wanted - *base >= count)
        return std::nullopt;
    return unsigned(*wanted - *base);
}

} // namespace quillon::terminal
