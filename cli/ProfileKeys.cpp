// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProfileKeys.h"

#include "profile/ModemOptions.h"

namespace cli
{

namespace
{

// Derives the known keys from the page's own code: sample page states go through
// modemSettingEntries() and buildModemOptionList(), and the keys that come out are merged without
// repeats. The derived lists are built on first use and then kept. Link keys and numeric keys are
// written out by hand, so a new key of those kinds must be added here.
QString keyOf(const QString& option)
{
    // Cuts at the first "=", so "A=b=c" gives "A"; text without "=" comes back whole.
    return option.section(QLatin1Char('='), 0, 0);
}

// Page states that together reach every key: server off, server by address,
// server by DNS and URL.
QList<ModemFields> everyPageState()
{
    ModemFields off;
    off.modemPosition = 0;
    off.modemText = QStringLiteral("GPRS");
    off.addressType = true;
    ModemFields byAddress = off;
    byAddress.authServer = true;
    ModemFields byName = byAddress;
    // The two flags stand for one choice, so both must change together.
    byName.addressType = false;
    byName.dnsType = true;
    return {off, byAddress, byName};
}

void appendMissing(QStringList& keys, const QString& key)
{
    if (!keys.contains(key))
        keys << key;
}

} // namespace

const QStringList& linkKeys()
{
    // The profile loaders skip these names instead of refusing them as unknown.
    static const QStringList keys = {
        QStringLiteral("locatIP"),  QStringLiteral("Port"),
        QStringLiteral("DeviceID"), QStringLiteral("COMPort"),
        QStringLiteral("Baudrate"), QStringLiteral("RadioButtonconnectconfig"),
    };
    return keys;
}

const QStringList& profileKeys()
{
    // A local static is initialised once, even when threads call together, and the returned
    // reference stays valid.
    static const QStringList keys = [] {
        QStringList all;
        for (const ModemFields& state : everyPageState())
            for (const SettingEntry& entry : modemSettingEntries(state))
                if (!linkKeys().contains(entry.key, Qt::CaseInsensitive))
                    appendMissing(all, entry.key);
        return all;
    }();
    return keys;
}

const QStringList& deviceKeys()
{
    static const QStringList keys = [] {
        QStringList all;
        for (const ModemFields& state : everyPageState())
            for (const QString& option : buildModemOptionList(state))
                appendMissing(all, keyOf(option));
        return all;
    }();
    return keys;
}

// Gives the spelling that Profile lookups need, since its map keys are case-sensitive; an empty
// result means the key is unknown.
QString canonicalProfileKey(const QString& key)
{
    for (const QString& known : profileKeys())
        if (known.compare(key, Qt::CaseInsensitive) == 0)
            return known;
    return QString();
}

bool isSecretKey(const QString& key)
{
    static const QStringList protectedKeys = [] {
        QStringList keys;
        for (const ModemFields& state : everyPageState())
            for (const SettingEntry& entry : modemSettingEntries(state))
                if (entry.secret)
                    appendMissing(keys, entry.key);
        return keys;
    }();
    // A leading "~" is enough, even where no entry is marked secret.
    return key.startsWith(QLatin1Char('~')) || protectedKeys.contains(key);
}

bool isNumericKey(const QString& key)
{
    // The JSON loader accepts whole numbers only for these keys, matched with case.
    static const QStringList numeric = {
        QStringLiteral("~MODEM"),
        QStringLiteral("ConnectMODEM"),
        QStringLiteral("RedialTimeInterval"),
        QStringLiteral("RedialCount"),
        QStringLiteral("ModemKeepLive"),
        QStringLiteral("AutoUPLogTime"),
        QStringLiteral("AuthServerCheckMode"),
        QStringLiteral("AuthServerREQ"),
        QStringLiteral("ASTimeOut"),
        QStringLiteral("~AuthServer"),
        QStringLiteral("RadioButtonAuthServerIPType"),
    };
    return numeric.contains(key);
}

} // namespace cli
