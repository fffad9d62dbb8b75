/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The modem page's controls as plain values (profile/ModemFields.h), both
// ways: read for "&Set" and "Co&mpare…", shown for "Use device values".

#include "profile/ModemFields.h"

namespace Ui
{
class ModemPage;
}

namespace app
{

// The page's values as the apply reads them: the server group only when
// "IsSetAuthServer" is checked, the server address not yet normalised.
// `serialLink`: the connection page has chosen its serial link.
profile::ModemFields readModemFields(const Ui::ModemPage& ui, bool serialLink);
// The same with the server group read whatever the check box says: the
// designed values a restore starts from.
profile::ModemFields readAllModemFields(const Ui::ModemPage& ui);
// `fields` with the server group's controls read into it.
profile::ModemFields readServerFields(const Ui::ModemPage& ui, profile::ModemFields fields);

// Puts into the controls every value of `after` that differs from `before`
// (what readModemFields gave), so a field the caller left alone is never
// touched. The handlers that follow a text or a check run as they would for
// the user's own edits; a list's pick handler runs only on a user's pick, so
// the caller runs it.
void showModemFields(Ui::ModemPage& ui, const profile::ModemFields& before,
                     const profile::ModemFields& after);

} // namespace app
