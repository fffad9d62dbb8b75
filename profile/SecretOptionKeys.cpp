// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/SecretOptionKeys.h"

#include <QStringList>

// Matches the key exactly, case included, against a fixed list built on first use; an option
// missing from the list counts as ordinary.
bool isSecretOptionKey(const QString& key)
{
    static const QStringList Secrets = {QStringLiteral("ModemPassword"), QStringLiteral("WPAPSK"),
                                        QStringLiteral("Key1Str"),       QStringLiteral("Key2Str"),
                                        QStringLiteral("Key3Str"),       QStringLiteral("Key4Str")};
    return Secrets.contains(key);
}
