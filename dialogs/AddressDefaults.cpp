// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AddressDefaults.h"

namespace dialogs
{

// Reads the leading number of an address that may still be half typed, and judges it by the old
// class ranges. " 10.   .   .   " gives 10, and so the mask 255.0.0.0.
std::optional<int> firstOctetOf(const QString& addressText)
{
    QString group = addressText.section(QLatin1Char('.'), 0, 0);
    group.remove(QLatin1Char(' '));
    bool isNumber = false;
    const int octet = group.toInt(&isNumber, 10);
    if (!isNumber)
        return std::nullopt;
    // The range is not checked: "300" gives 300, which gets no mask.
    return octet;
}

QString defaultSubnetMask(int firstOctet)
{
    if (firstOctet >= 1 && firstOctet <= 126)
        return QStringLiteral("255.0.0.0");
    if (firstOctet >= 128 && firstOctet <= 191)
        return QStringLiteral("255.255.0.0");
    if (firstOctet >= 192 && firstOctet <= 223)
        return QStringLiteral("255.255.255.0");
    return {};
}

bool isReservedFirstOctet(int firstOctet)
{
    return firstOctet == 127 || firstOctet == 255;
}

} // namespace dialogs
