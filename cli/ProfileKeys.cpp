// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProfileKeys.h"

#include "profile/ModemKeys.h"
#include "profile/SecretKeys.h"

using namespace profile;

namespace cli
{

namespace
{

// Answers which keys a profile may hold and which of them are numeric or secret, mostly by
// filtering or looking up rows of the modem key table; the link keys are spelled out here instead.
// Both lists built here are function statics, filled on the first call and returned by reference
// afterwards.
bool isNumber(ModemKeyKind kind)
{
    return kind != ModemKeyKind::Text && kind != ModemKeyKind::Address;
}

} // namespace

const QStringList& linkKeys()
{
    static const QStringList keys = {
        QStringLiteral("locatIP"),  QStringLiteral("Port"),
        QStringLiteral("DeviceID"), QStringLiteral("COMPort"),
        QStringLiteral("Baudrate"), QStringLiteral("RadioButtonconnectconfig"),
    };
    return keys;
}

const QStringList& profileKeys()
{
    // The keys a file saved with the server off holds, then the server's.
    static const QStringList keys = [] {
        QStringList always;
        QStringList server;
        for (const ModemKeyRow& row : modemKeyRows())
            (row.group == ModemKeyGroup::Server ? server : always) << row.key;
        return always + server;
    }();
    return keys;
}

const QStringList& deviceKeys()
{
    return modemOptionKeys();
}

QString canonicalProfileKey(const QString& key)
{
    // Returns the table's spelling, not the caller's, so the result can serve directly as a
    // Profile key, whose QMap lookup is case-sensitive.
    for (const QString& known : profileKeys())
        if (known.compare(key, Qt::CaseInsensitive) == 0)
            return known;
    return QString();
}

bool isSecretKey(const QString& key)
{
    return isSecretOptionKey(key);
}

bool isNumericKey(const QString& key)
{
    const ModemKeyRow* row = findModemKeyRow(key);
    return row && isNumber(row->kind);
}

} // namespace cli
