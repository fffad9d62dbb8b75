/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The wireless keys, one row each: the only place a wireless key is spelled.
// The wireless option list and the secret rule read these rows.

#include <QList>
#include <QString>
#include <QStringList>

namespace profile
{

// Every key, in the order of the rows.
enum class WirelessKey {
    Wifi,
    Ssid,
    NetworkType,
    AuthMode,
    EncrypType,
    DefaultKeyId,
    Key1Type,
    Key1Str,
    Key2Type,
    Key2Str,
    Key3Type,
    Key3Str,
    Key4Type,
    Key4Str,
    Passphrase,
    Dhcp,
    Address,
    Mask,
    Gateway,
};

// What a value is: free text, a whole number in a range, a switch written as
// 0 or 1, one of a few fixed words, or a dotted address.
enum class WirelessKeyKind { Text, Number, Switch, Choice, Address };

struct WirelessKeyRow {
    WirelessKey id;
    QString key; // as the device spells it
    WirelessKeyKind kind = WirelessKeyKind::Text;
    bool secret = false; // never shown, logged or stored in the clear
    bool hidden = false; // "~": may go scrambled on the wire
    int low = 0;         // Number: the range
    int high = 0;
    QStringList choices;  // Choice: the words the device takes
    int longestValue = 0; // bytes a value can carry both ways (OptionValueRule)
};

// Every row, in the order of the enumeration.
const QList<WirelessKeyRow>& wirelessKeyRows();

const WirelessKeyRow& wirelessKeyRow(WirelessKey id);

inline const QString& wirelessKeyText(WirelessKey id)
{
    return wirelessKeyRow(id).key;
}

// The type and the text of WEP key 1..4.
WirelessKey wepKeyTypeKey(int key);
WirelessKey wepKeyTextKey(int key);

} // namespace profile
