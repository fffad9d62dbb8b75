/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The dotted IPv4 text as the pages judge it, without any window: these
// functions decide everything the address checks do, so they can be tested
// and fuzzed on their own and used by callers that have no window.

#include <QCoreApplication>
#include <QString>

#include <array>
#include <cstdint>

namespace common
{

// What the user is told about an address with an empty field, and about one
// with a field from 256 to 65535.
inline const QString EmptyAddressFieldText = QStringLiteral("Ip is vice,please reimport!");
inline const QString BadAddressText = QStringLiteral("Ip is error ,please reimport!");
// The same two texts in the user's language, for showing.
inline QString emptyAddressFieldMessage()
{
    return QCoreApplication::translate("Messages", "Ip is vice,please reimport!");
}
inline QString badAddressMessage()
{
    return QCoreApplication::translate("Messages", "Ip is error ,please reimport!");
}

enum class AddressOutcome {
    Valid,         // four numbers from 0 to 255
    EmptyField,    // plain message "Ip is vice,please reimport!"
    FieldTooLarge, // 256..65535 while checking: plain message "Ip is error ,please reimport!"
    BadField,      // no number, negative or too large: focus, then IpError
    DotTooFar,     // a "." past the 255th character: RangeError, focus untouched
};

struct AddressReading {
    AddressOutcome outcome = AddressOutcome::Valid;
    int field = 0; // 1..4, the field that decided; 0 when valid
    std::array<uint8_t, 4> bytes{};
};

// How CheckIpEdit reads the text: field by field, each judged before the next
// is split off, values held as 16-bit numbers.
AddressReading checkAddressText(const QString& text);

// How NormalizeIpEdit reads the text: trimmed as a whole, all four fields split
// off before any is converted, values held in bytes. Never FieldTooLarge.
AddressReading parseDottedAddress(const QString& text);

// The four bytes as decimal numbers joined by ".".
QString formatAddress(const std::array<uint8_t, 4>& bytes);

} // namespace common
