// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemOptions.h"

#include "profile/ModemKeys.h"

#include <optional>

namespace profile
{

namespace
{

// Nothing is escaped, so a value may itself contain an equals sign; whoever splits the text again
// must cut at the first one only.
QString option(const QString& key, const QString& value)
{
    return key + QLatin1Char('=') + value;
}

// Sent for a server key when the server is off, so the device forgets an
// earlier server.
QString serverOffValue(const ModemKeyRow& row)
{
    switch (row.kind) {
    case ModemKeyKind::Address:
        return QStringLiteral("0.0.0.0");
    case ModemKeyKind::Text:
        return QString();
    case ModemKeyKind::Number:
    case ModemKeyKind::ListPosition:
    case ModemKeyKind::Switch:
    case ModemKeyKind::Choice:
        break;
    }
    return QStringLiteral("0");
}

bool sentOnlyForGprs(const ModemKeyRow& row)
{
    return row.id == ModemKey::Apn;
}

// With the server on, only the address of the chosen kind goes, in the
// plain form the checks produced.
std::optional<QString> serverAddressOption(const ModemKeyRow& row, const ModemFields& fields)
{
    const ModemKey chosen = fields.dnsType ? ModemKey::DnsAddress : ModemKey::ServerAddress;
    if (row.id != chosen)
        return std::nullopt;
    return option(row.key, fields.normalisedServerAddress);
}

} // namespace

QStringList buildModemOptionList(const ModemFields& fields)
{
    QStringList list;
    for (const ModemKeyRow& row : modemKeyRows()) {
        if (!row.onDevice)
            continue;
        if (row.group == ModemKeyGroup::Modem) {
            if (!sentOnlyForGprs(row) || fields.modemText == QLatin1String("GPRS"))
                list << option(row.key, modemKeyValue(row, fields));
        } else if (!fields.authServer) {
            list << option(row.key, serverOffValue(row));
        } else if (row.kind == ModemKeyKind::Address) {
            if (const auto address = serverAddressOption(row, fields))
                list << *address;
        } else {
            list << option(row.key, modemKeyValue(row, fields));
        }
    }
    return list;
}

QList<SettingEntry> modemSettingEntries(const ModemFields& fields)
{
    QList<SettingEntry> entries;
    for (const ModemKeyRow& row : modemKeyRows())
        if (row.group != ModemKeyGroup::Server || fields.authServer)
            entries << SettingEntry{row.key, modemKeyValue(row, fields), row.secret};
    entries << SettingEntry{QStringLiteral("RadioButtonconnectconfig"),
                            fields.serialLink ? QStringLiteral("2") : QStringLiteral("1")};
    return entries;
}

} // namespace profile
