/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The device's modem options set against what "&Set" would send with the page
// as it stands, one row per key.

#include "profile/DeviceValue.h"
#include "profile/ModemFields.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace profile
{

enum class CompareState { Same, Differs, NotOnDevice, Unreadable };

// "same", "differs", "not on device", "unreadable".
QString compareStateWord(CompareState state);

// Shown in a value cell where there is no value, and in both value cells of
// a secret.
inline const QString NoValueText = QStringLiteral("—");
inline const QString HiddenValueText = QStringLiteral("(hidden)");

struct CompareRow {
    QString key;
    QString onDevice; // what the device holds, as shown
    QString onPage;   // what "&Set" would send, as shown
    CompareState state = CompareState::Same;
    int status = 0; // the read's status, for the reason of an unreadable row
};

// What "&Set" would send for each key with the page as it stands: the option
// list's value, or nothing where the list has no entry for the key or the
// field behind it does not pass its check. The server address is taken in
// its normal form, as the apply sends it.
QHash<QString, std::optional<QString>> pageOptionValues(const ModemFields& fields);

// One row per device value, in the values' order. A list position shows the
// page's item beside the number ("2 (GPRS)"). Secrets show HiddenValueText
// where there is a value and NoValueText where there is none; their state is
// still worked out.
QList<CompareRow> buildCompareRows(const DeviceValues& device, const ModemFields& page);

} // namespace profile
