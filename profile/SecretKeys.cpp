// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/SecretKeys.h"

#include "profile/ModemKeys.h"
#include "profile/WirelessOptions.h"

namespace profile
{

const QStringList& secretOptionKeys()
{
    static const QStringList Keys = [] {
        QStringList keys;
        for (const ModemKeyRow& row : modemKeyRows())
            if (row.secret)
                keys << row.key;
        return keys + wirelessSecretKeys();
    }();
    return Keys;
}

bool isSecretOptionKey(const QString& key)
{
    return secretOptionKeys().contains(key);
}

} // namespace profile
