/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Checks of the dotted IPv4 text that several pages share. These talk to the
// user and move the focus; the text rules behind them (AddressText.h) need
// no window.

#include "common/AddressText.h"

class QLineEdit;

namespace common
{

// True when the edit holds an address. False after telling the user about an
// empty field or a value from 256 to 65535 and focusing the edit. Throws
// platform::IpError (edit focused) or platform::RangeError otherwise.
bool CheckIpEdit(QLineEdit* edit);

// Sets text to the edit's address in plain form. An empty field is reported
// to the user, the edit focused and text left as it was; a bad value throws
// platform::IpError (edit focused) and a "." too far out platform::RangeError.
void NormalizeIpEdit(QLineEdit* edit, QString& text);

} // namespace common
