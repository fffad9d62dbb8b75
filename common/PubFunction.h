#pragma once
// Checks of the dotted IPv4 text that several pages share. The widget
// functions talk to the user and move the focus; the text functions below
// them decide everything and need no window, so they can be tested and
// fuzzed on their own.

#include <QString>

#include <array>
#include <cstdint>

class QLineEdit;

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

// True when the edit holds an address. False after telling the user about an
// empty field or a value from 256 to 65535 and focusing the edit. Throws
// platform::IpError (edit focused) or platform::RangeError otherwise.
bool CheckIpEdit(QLineEdit* edit);

// Sets text to the edit's address in plain form. An empty field is reported
// to the user, the edit focused and text left as it was; a bad value throws
// platform::IpError (edit focused) and a "." too far out platform::RangeError.
void NormalizeIpEdit(QLineEdit* edit, QString& text);
