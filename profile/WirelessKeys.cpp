// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/WirelessKeys.h"

#include "profile/OptionValueRule.h"

namespace profile
{

namespace
{

// Builds one table describing the wireless option keys and hands out references to it. The small
// helpers each start from row() and add what their kind needs; buildRows lists the rows and then
// derives two more fields from each key's spelling. Lookups use the enumeration value as the
// index, so the rows must stand in the order of WirelessKey. The two WEP functions compute an
// enumerator from a key number and rely on that same order.
WirelessKeyRow row(WirelessKey id, const char* key, WirelessKeyKind kind = WirelessKeyKind::Text)
{
    WirelessKeyRow row;
    row.id = id;
    row.key = QString::fromLatin1(key);
    row.kind = kind;
    return row;
}

WirelessKeyRow choice(WirelessKey id, const char* key, const QStringList& words)
{
    WirelessKeyRow made = row(id, key, WirelessKeyKind::Choice);
    made.choices = words;
    return made;
}

WirelessKeyRow number(WirelessKey id, const char* key, int low, int high)
{
    WirelessKeyRow made = row(id, key, WirelessKeyKind::Number);
    made.low = low;
    made.high = high;
    return made;
}

// Takes a finished row by value, so it can wrap the result of another helper inside the list.
WirelessKeyRow secret(WirelessKeyRow made)
{
    made.secret = true;
    return made;
}

QList<WirelessKeyRow> buildRows()
{
    using K = WirelessKey;
    using Kind = WirelessKeyKind;
    // A key's type: "0" for the hexadecimal formats, "1" for the ASCII ones.
    const QStringList keyTypes = {QStringLiteral("0"), QStringLiteral("1")};
    // A new key needs its enumerator and its row at the same position; otherwise wirelessKeyRow
    // returns a neighbour's row for the keys after it.
    QList<WirelessKeyRow> rows = {
        row(K::Wifi, "WIFI", Kind::Switch),
        row(K::Ssid, "SSID"),
        choice(K::NetworkType, "NetworkType", {QStringLiteral("Infra"), QStringLiteral("Adhoc")}),
        choice(K::AuthMode, "AuthMode",
               {QStringLiteral("OPEN"), QStringLiteral("SHARED"), QStringLiteral("WEPAUTO"),
                QStringLiteral("WPAPSK"), QStringLiteral("WPA2PSK"), QStringLiteral("WPANONE")}),
        choice(K::EncrypType, "EncrypType",
               {QStringLiteral("NONE"), QStringLiteral("WEP"), QStringLiteral("TKIP"),
                QStringLiteral("AES")}),
        number(K::DefaultKeyId, "DefaultKeyID", 1, 4),
        choice(K::Key1Type, "Key1Type", keyTypes),
        secret(row(K::Key1Str, "Key1Str")),
        choice(K::Key2Type, "Key2Type", keyTypes),
        secret(row(K::Key2Str, "Key2Str")),
        choice(K::Key3Type, "Key3Type", keyTypes),
        secret(row(K::Key3Str, "Key3Str")),
        choice(K::Key4Type, "Key4Type", keyTypes),
        secret(row(K::Key4Str, "Key4Str")),
        secret(row(K::Passphrase, "WPAPSK")),
        row(K::Dhcp, "wifidhcp", Kind::Switch),
        row(K::Address, "wifiip", Kind::Address),
        row(K::Mask, "wifimask", Kind::Address),
        row(K::Gateway, "wifigateway", Kind::Address),
    };
    // Both fields depend on the key's spelling alone, so they are filled in one pass here instead
    // of in each helper.
    for (WirelessKeyRow& made : rows) {
        made.hidden = made.key.startsWith(QLatin1Char('~'));
        made.longestValue = longestOptionValue(made.key);
    }
    return rows;
}

} // namespace

const QList<WirelessKeyRow>& wirelessKeyRows()
{
    // Built on the first call and kept until the program ends, so references to rows stay valid
    // for callers that hold them.
    static const QList<WirelessKeyRow> Rows = buildRows();
    return Rows;
}

const WirelessKeyRow& wirelessKeyRow(WirelessKey id)
{
    // The rows are built in the order of the enumeration.
    return wirelessKeyRows().at(static_cast<qsizetype>(id));
}

WirelessKey wepKeyTypeKey(int key)
{
    // Types and texts alternate in the enumeration, hence the step of 2: key 3 gives Key1Type + 4,
    // which is Key3Type. The number is not checked, so callers must pass 1..4.
    return static_cast<WirelessKey>(static_cast<int>(WirelessKey::Key1Type) + 2 * (key - 1));
}

WirelessKey wepKeyTextKey(int key)
{
    // Same step from the first text: key 4 gives Key1Str + 6, which is Key4Str.
    return static_cast<WirelessKey>(static_cast<int>(WirelessKey::Key1Str) + 2 * (key - 1));
}

} // namespace profile
