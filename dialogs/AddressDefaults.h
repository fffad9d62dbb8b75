/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the first octet of a typed address implies: the classful default mask
// offered for an empty mask edit, and the octets no interface address may use.

#include <QString>
#include <optional>

namespace dialogs
{

// The text of a masked address edit into which nothing has been typed.
inline const QString EmptyAddressText = QStringLiteral("   .   .   .   ");

// The number before the first "." with the group's blanks removed; none when
// that group holds no number.
std::optional<int> firstOctetOf(const QString& addressText);

// "255.0.0.0", "255.255.0.0" or "255.255.255.0" for the classes A, B and C;
// empty for any other octet (loopback, multicast, reserved, out of range).
QString defaultSubnetMask(int firstOctet);

// 127 is loopback and 255 broadcast: neither can start an interface address.
bool isReservedFirstOctet(int firstOctet);

} // namespace dialogs
