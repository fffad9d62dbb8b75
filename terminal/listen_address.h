/* SPDX-License-Identifier: GPL-3.0-or-later */
// Where the terminal listens, and what to tell the operator about it.
#pragma once

#include <optional>
#include <string>

namespace quillon::terminal
{

// True for a dotted IPv4 address in 127.0.0.0/8; false for anything else,
// including 0.0.0.0 (every interface) and text that is no address.
bool isLoopbackAddress(const std::string& host);

// The one-line warning for a listener that others can reach, or nothing for
// a loopback address.
std::optional<std::string> exposureWarning(const std::string& host);

} // namespace quillon::terminal
