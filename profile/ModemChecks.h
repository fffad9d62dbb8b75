/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The modem page's checks before "&Set" opens a link, in their order. The
// first that fails decides: what the user is told and which field they are
// taken to. The window shows it and moves the focus; a headless caller
// prints it.

#include "platform/Message.h"
#include "profile/ModemFields.h"
#include "profile/ModemKeys.h"

#include <optional>

namespace profile
{

// The fields a failed check takes the user to.
enum class ModemCheckField {
    None, // the focus stays where it is
    RedialInterval,
    RedialCount,
    AutoUpLogTime,
    ServerAddress,
    DnsAddress,
    Url,
};

struct ModemCheckFailure {
    platform::Message message;
    ModemCheckField field = ModemCheckField::None;
    // The field's text is selected as it gets the focus.
    bool selectText = false;
    // The key of a check made by its row alone (checkNumberRows); empty for
    // the page's own checks, which name their field instead.
    QString key;
};

// The first failing check of the modem page, or nothing when all pass. A
// number field that holds no number fails with the conversion error, and an
// address that cannot be read with the error the address rule raises; both
// are of the Error kind, and for them the focus moves before the message.
std::optional<ModemCheckFailure> checkModemFields(const ModemFields& fields);

// The first failure of a number key that must hold a value, judged by its row
// alone (empty, no number, outside the row's range), among the rows of
// `group` in the table's order. The keys the page has always checked fail
// their own checks first, so this speaks only for keys added since. A text
// that is no number raises platform::ConversionError.
std::optional<ModemCheckFailure> checkNumberRows(const ModemFields& fields, ModemKeyGroup group,
                                                 const QList<ModemKeyRow>& rows = modemKeyRows());

// The warning for a saved password that could not be turned back (missing or
// damaged key, damaged text): the page then holds no password, and "&Set"
// would wipe the device's, so it refuses until the user has typed one.
platform::Message unreadablePasswordWarning();

} // namespace profile
