// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/secrets.h"

#include <cctype>

namespace quillon::terminal
{
namespace
{

// Decides by key name whether an option's value must be hidden, and masks it in "KEY=VALUE" text.
// Masking cuts out the key and relies on the same test, so a new secret key needs adding only to
// the list.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

const std::vector<std::string_view>& secretKeys()
{
    // A test holds this list equal to the secrets of the program's key table.
    static const std::vector<std::string_view> keys{"ModemPassword", "Key1Str", "Key2Str",
                                                    "Key3Str",       "Key4Str", "WPAPSK"};
    return keys;
}

bool isSecretKey(std::string_view key)
{
    for (std::string_view secret : secretKeys())
        if (equalsIgnoringCase(key, secret))
            return true;
    return false;
}

std::string maskSecretOption(std::string_view option)
{
    // The first equals sign ends the key, so "~A=b=c" becomes "~A=***".
    const auto equals = option.find('=');
    if (equals == std::string_view::npos || !isSecretKey(option.substr(0, equals)))
        return std::string(option);
    return std::string(option.substr(0, equals + 1)) + std::string(kSecretMask);
}

} // namespace quillon::terminal
