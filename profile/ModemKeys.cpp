// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemKeys.h"

#include "platform/IntConversion.h"
#include "profile/OptionValueRule.h"

#include <QHash>
#include <limits>

namespace profile
{

namespace
{

constexpr int NoUpperBound = std::numeric_limits<int>::max();

ModemKeyRow text(ModemKey id, const char* key, const char* parameter, QString ModemFields::*field)
{
    ModemKeyRow row;
    row.id = id;
    row.key = QString::fromLatin1(key);
    row.parameter = QString::fromLatin1(parameter);
    row.text = field;
    return row;
}

ModemKeyRow number(ModemKey id, const char* key, const char* parameter, QString ModemFields::*field,
                   int low, int high)
{
    ModemKeyRow row = text(id, key, parameter, field);
    row.kind = ModemKeyKind::Number;
    row.low = low;
    row.high = high;
    return row;
}

ModemKeyRow listPosition(ModemKey id, const char* key, const char* parameter,
                         int ModemFields::*field, const QStringList& items, int designed,
                         int base = 0)
{
    ModemKeyRow row = text(id, key, parameter, nullptr);
    row.kind = ModemKeyKind::ListPosition;
    row.position = field;
    row.choices = items;
    row.designedPosition = designed;
    row.positionBase = base;
    return row;
}

ModemKeyRow address(ModemKey id, const char* key, const char* parameter,
                    QString ModemFields::*field)
{
    ModemKeyRow row = text(id, key, parameter, field);
    row.kind = ModemKeyKind::Address;
    return row;
}

ModemKeyRow orEmpty(ModemKeyRow row)
{
    row.mayBeEmpty = true;
    return row;
}

ModemKeyRow secret(ModemKeyRow row)
{
    row.secret = true;
    return row;
}

ModemKeyRow server(ModemKeyRow row)
{
    row.group = ModemKeyGroup::Server;
    return row;
}

QList<ModemKeyRow> buildRows()
{
    using K = ModemKey;
    using F = ModemFields;
    ModemKeyRow serverSwitch = text(K::AuthServer, "~AuthServer", "auth_server", nullptr);
    serverSwitch.kind = ModemKeyKind::Switch;
    serverSwitch.group = ModemKeyGroup::ServerSwitch;
    serverSwitch.flag = &F::authServer;
    // Which kind of server address the page shows: kept by the window, never
    // sent (the device learns it from which address it gets).
    ModemKeyRow serverKind =
        text(K::ServerKind, "RadioButtonAuthServerIPType", "auth_server_ip_type", nullptr);
    serverKind.kind = ModemKeyKind::Choice;
    serverKind.choices = {QStringLiteral("3"), QStringLiteral("4")};
    serverKind.choiceNames = {QStringLiteral("ip"), QStringLiteral("dns")};
    serverKind.onDevice = false;

    QList<ModemKeyRow> rows = {
        // The device numbers its modem types from 2.
        listPosition(K::ModemType, "~MODEM", "modem_type", &F::modemPosition, modemTypeItems(), 0,
                     2),
        listPosition(K::ConnectModem, "ConnectMODEM", "connect_modem", &F::connectPosition,
                     yesNoItems(), 1),
        text(K::Apn, "APN", "apn", &F::apn),
        number(K::RedialInterval, "RedialTimeInterval", "redial_time_interval", &F::redialInterval,
               1, 60),
        number(K::RedialCount, "RedialCount", "redial_count", &F::redialCount, 1, 10),
        text(K::UserName, "ModemUserName", "modem_user_name", &F::userName),
        secret(text(K::Password, "ModemPassword", "modem_password", &F::password)),
        text(K::DialNumber, "ModemDialNumber", "modem_dial_number", &F::dialNumber),
        server(listPosition(K::KeepAlive, "ModemKeepLive", "modem_keep_live", &F::keepPosition,
                            yesNoItems(), 1)),
        server(number(K::AutoUpLogTime, "AutoUPLogTime", "auto_up_log_time", &F::autoUpLogTime, 1,
                      NoUpperBound)),
        server(listPosition(K::CheckMode, "AuthServerCheckMode", "auth_server_check_mode",
                            &F::checkModePosition, checkModeItems(), -1)),
        server(orEmpty(number(K::RequestInterval, "AuthServerREQ", "auth_server_req",
                              &F::requestInterval, 0, NoUpperBound))),
        server(
            orEmpty(number(K::TimeOut, "ASTimeOut", "as_timeout", &F::timeOut, 0, NoUpperBound))),
        server(address(K::ServerAddress, "AuthServerIP", "auth_server_ip", &F::serverAddressTyped)),
        server(address(K::DnsAddress, "Auth_DNS", "auth_dns", &F::dnsAddressTyped)),
        server(text(K::Url, "Auth_URL", "auth_url", &F::url)),
        serverSwitch,
        serverKind,
    };
    for (ModemKeyRow& row : rows) {
        row.hidden = row.key.startsWith(QLatin1Char('~'));
        row.longestValue = longestOptionValue(row.key);
    }
    return rows;
}

} // namespace

std::optional<QString> modemListItem(const QString& key, const QString& value)
{
    const ModemKeyRow* row = findModemKeyRow(key);
    if (!row || row->kind != ModemKeyKind::ListPosition)
        return std::nullopt;
    bool ok = false;
    const int position = value.toInt(&ok) - row->positionBase;
    if (!ok || position < 0 || position >= row->choices.size())
        return std::nullopt;
    return row->choices.at(position);
}

const QStringList& modemTypeItems()
{
    static const QStringList Items = {QStringLiteral("GPRS")};
    return Items;
}

const QStringList& yesNoItems()
{
    static const QStringList Items = {QStringLiteral("N"), QStringLiteral("Y")};
    return Items;
}

const QStringList& checkModeItems()
{
    static const QStringList Items = {QStringLiteral("LAN"), QStringLiteral("GPRS")};
    return Items;
}

const QList<ModemKeyRow>& modemKeyRows()
{
    static const QList<ModemKeyRow> Rows = buildRows();
    return Rows;
}

const ModemKeyRow& modemKeyRow(ModemKey id)
{
    // The rows are built in the order of the enumeration.
    return modemKeyRows().at(static_cast<qsizetype>(id));
}

const ModemKeyRow* findModemKeyRow(const QString& key)
{
    static const QHash<QString, const ModemKeyRow*> ByKey = [] {
        QHash<QString, const ModemKeyRow*> byKey;
        for (const ModemKeyRow& row : modemKeyRows())
            byKey.insert(row.key, &row);
        return byKey;
    }();
    return ByKey.value(key, nullptr);
}

const QStringList& modemOptionKeys()
{
    static const QStringList Keys = [] {
        QStringList keys;
        for (const ModemKeyRow& row : modemKeyRows())
            if (row.onDevice)
                keys << row.key;
        return keys;
    }();
    return Keys;
}

bool outsideRange(const ModemKeyRow& row, const QString& text)
{
    const int value = platform::toInt(text);
    return value < row.low || value > row.high;
}

QString modemKeyValue(const ModemKeyRow& row, const ModemFields& fields)
{
    switch (row.kind) {
    case ModemKeyKind::ListPosition:
        return QString::number(fields.*row.position + row.positionBase);
    case ModemKeyKind::Switch:
        return fields.*row.flag ? QStringLiteral("1") : QStringLiteral("0");
    case ModemKeyKind::Choice:
        // The one choice is the server address's kind: "3" address, "4" DNS.
        return fields.dnsType ? row.choices.at(1) : row.choices.at(0);
    case ModemKeyKind::Text:
    case ModemKeyKind::Number:
    case ModemKeyKind::Address:
        break;
    }
    return fields.*row.text;
}

} // namespace profile
