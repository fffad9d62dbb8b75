// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace quillon::terminal
{

// Recognises loopback hosts by their first octet and words the warning for the others. Only
// numeric addresses pass, so a name such as localhost gets the warning too.
bool isLoopbackAddress(const std::string& host)
{
    in_addr address{};
    if (::inet_pton(AF_INET, host.c_str(), &address) != 1)
        return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

std::optional<std::string> exposureWarning(const std::string& host)
{
    if (isLoopbackAddress(host))
        return std::nullopt;
    return "quillon-terminal: warning: " + host +
           " is not a loopback address; anyone on that network can reach the simulated device";
}

} // namespace quillon::terminal
