/* SPDX-License-Identifier: GPL-3.0-or-later */
// The addresses of a fleet: N consecutive IPv4 addresses from the first.
#pragma once

#include <optional>
#include <string>

namespace quillon::terminal
{

// The address `index` places after `first` (dotted IPv4), or nothing when
// `first` is no address or the result would leave the address space.
std::optional<std::string> fleetAddress(const std::string& first, unsigned index);

// Whether all `count` addresses from `first` lie in 127.0.0.0/8.
bool fleetAddressesAreLoopback(const std::string& first, unsigned count);

// The position of `address` among the `count` addresses from `first`.
std::optional<unsigned> fleetIndexOf(const std::string& first, unsigned count,
                                     const std::string& address);

} // namespace quillon::terminal
