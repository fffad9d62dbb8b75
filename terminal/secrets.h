/* SPDX-License-Identifier: GPL-3.0-or-later */
// Which option values are secrets, and how the journal shows them. The
// journal may be read by people who must not learn the device's passwords and
// keys, so their values are replaced by a fixed mask that also hides their
// length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon::terminal
{

inline constexpr std::string_view kSecretMask = "***";

// The modem password, the WEP keys and the WPA passphrase, as spelled. A
// hidden ("~") key is no secret: its value is journalled unscrambled.
const std::vector<std::string_view>& secretKeys();

// One of secretKeys(), compared without letter case: a near-miss spelling of
// a secret key is still masked.
bool isSecretKey(std::string_view key);

// "KEY=VALUE" with VALUE replaced by the mask when KEY is secret; any other
// text (no "=", an ordinary key) unchanged.
std::string maskSecretOption(std::string_view option);

} // namespace quillon::terminal
