/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Which option values are secrets, for every option set: never shown, never
// logged, stored only in protected form. A hidden ("~") key is no secret by
// being hidden: it is scrambled on the wire and shown like any other value.

#include <QString>
#include <QStringList>

namespace profile
{

// The modem password, the WEP keys and the WPA passphrase, spelled exactly.
bool isSecretOptionKey(const QString& key);

// The same keys as a list: the modem table's secrets, then the wireless ones.
const QStringList& secretOptionKeys();

} // namespace profile
