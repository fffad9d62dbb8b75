/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The wireless page's controls that come in fours, and its values read off
// the form, shared by the page's files.

#include "app/WepKeyRecords.h"
#include "profile/WirelessChecks.h"
#include "profile/WirelessFields.h"

#include <array>

class QAbstractButton;
class QLineEdit;
class QWidget;
namespace Ui
{
class WirelessPage;
}

namespace app
{

// WepPasswordEdt1..4 and WepPasswordRadio1..4, key 1 first.
std::array<QLineEdit*, 4> wepKeyEdits(const Ui::WirelessPage& ui);
std::array<QAbstractButton*, 4> wepKeyRadios(const Ui::WirelessPage& ui);

// The control a failed check takes the user to; nullptr for none.
QWidget* wirelessFieldWidget(const Ui::WirelessPage& ui, profile::WirelessField field);

// The page's values as "Set" judges and sends them, with the keys' type
// records; IPconfig.ini and the key problems are not read here.
profile::WirelessFields readWirelessFields(const Ui::WirelessPage& ui,
                                           const WepKeyRecords& records);

} // namespace app
