/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Which keys a modem profile holds, taken from the modem key table that the
// window's "&Set" also builds from, so the command line never drifts from it.

#include <QString>
#include <QStringList>

namespace cli
{

// The [Config] keys the window saves for the modem page, in its saving order,
// without the link keys.
const QStringList& profileKeys();

// The link settings the window saves beside them. A profile may hold them
// (a copied options.ini does); they are ignored, since the device comes from
// the command line or the inventory.
const QStringList& linkKeys();

// Every option key the modem apply can write, whatever the page's state, in
// the order of the option list.
const QStringList& deviceKeys();

// The profile key spelled as given, matched without regard to letter case
// (INI semantics); empty when it is no profile key.
QString canonicalProfileKey(const QString& key);

// Values that never appear in a report, a log or on a command line: the
// profile's secrets (the modem password). A hidden ("~") key is shown.
bool isSecretKey(const QString& key);

// Keys whose value is a number (a list position, a count or a period), which a
// JSON profile may give as a number as well as a text.
bool isNumericKey(const QString& key);

// What a report shows instead of a secret value.
inline const QString HiddenValue = QStringLiteral("(hidden)");

} // namespace cli
