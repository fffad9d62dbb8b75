// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PubFunction.h"

#include "platform/Errors.h"
#include "platform/MessageBoxes.h"

#include <QLineEdit>

namespace common
{

// Turns the outcome of the window-free address readers into what the user meets: a plain message,
// focus on the edit, or an exception for the caller. Both functions judge the text as displayed,
// but 300 in a field gets a message and false here, while the normalising one throws IpError for
// it.
bool CheckIpEdit(QLineEdit* edit)
{
    const AddressReading reading = checkAddressText(edit->displayText());
    switch (reading.outcome) {
    case AddressOutcome::Valid:
        return true;
    case AddressOutcome::EmptyField:
        platform::showPlain(emptyAddressFieldMessage());
        edit->setFocus();
        return false;
    case AddressOutcome::FieldTooLarge:
        platform::showPlain(badAddressMessage());
        edit->setFocus();
        return false;
    case AddressOutcome::BadField:
        edit->setFocus();
        throw platform::IpError();
    case AddressOutcome::DotTooFar:
        throw platform::RangeError();
    }
    return false;
}

void NormalizeIpEdit(QLineEdit* edit, QString& text)
{
    const AddressReading reading = parseDottedAddress(edit->displayText());
    switch (reading.outcome) {
    case AddressOutcome::Valid:
        text = formatAddress(reading.bytes);
        return;
    case AddressOutcome::EmptyField:
        platform::showPlain(emptyAddressFieldMessage());
        edit->setFocus();
        return;
    case AddressOutcome::FieldTooLarge: // not produced when normalising
    case AddressOutcome::BadField:
        edit->setFocus();
        throw platform::IpError();
    case AddressOutcome::DotTooFar:
        throw platform::RangeError();
    }
}

} // namespace common
