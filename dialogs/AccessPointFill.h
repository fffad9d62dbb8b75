/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Puts a chosen access point into the modem page's fields and marks each
// field it changed until the user next edits it, so the technician sees at a
// glance what came from the carrier list.

#include "carriers/AccessPointDatabase.h"

#include <QList>

class QLineEdit;

namespace dialogs
{

struct ModemFieldEdits {
    QLineEdit* apn = nullptr;
    QLineEdit* userName = nullptr;
    QLineEdit* password = nullptr;
    QLineEdit* dialNumber = nullptr;
};

// The dial number of packet data on GSM modems, filled only into an empty field:
// a number the technician typed is theirs.
inline constexpr char PacketDataDialNumber[] = "*99#";

// Fills the APN, user name and password (empty where the carrier needs none)
// and the dial number when that is blank; returns the edits whose text changed.
QList<QLineEdit*> fillModemFields(const ModemFieldEdits& edits, const profile::AccessPoint& entry);

// Whether the edit still shows a value the carrier list put there.
bool isFilledFromCarrierList(const QLineEdit* edit);

} // namespace dialogs
