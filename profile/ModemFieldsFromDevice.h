/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The device's modem options back into the page's values: the inverse of the
// option list builder. For every valid page state, building the option list
// and mapping it back onto the same page gives the same fields.

#include "profile/DeviceValue.h"
#include "profile/ModemFields.h"
#include "profile/ModemKeys.h"

#include <QList>
#include <QStringList>

namespace profile
{

// Why a field kept the page's value.
enum class KeptReason {
    NotOnDevice, // the device has no such option
    Unreadable,  // the read failed
    Malformed,   // the value cannot be a value of the field
};

struct KeptField {
    QString key;
    KeptReason reason = KeptReason::Unreadable;
};

struct FieldsFromDevice {
    ModemFields fields;
    QList<KeptField> kept;     // in the values' order
    bool passwordRead = false; // the password field took the device's value
};

// The page's fields with the device's values put in. A key missing from
// `device` leaves its field alone silently; a key the device could not give,
// or gave in a form the field cannot take (a list position out of range, a
// number field holding no number, an empty value for a list), leaves its
// field alone and is named in `kept`. The server's fields are taken only
// when the device says its server is on (its switch 1): with it off the
// device holds placeholders, not settings. The server's kind follows the
// address the device holds; with both or neither set the page's kind stays.
FieldsFromDevice modemFieldsFromValues(const ModemFields& page, const DeviceValues& device);

// "not on device", "unreadable", "not a valid value".
QString keptReasonText(KeptReason reason);

} // namespace profile
