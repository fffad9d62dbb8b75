/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The modem keys, one row each: the only place a modem key is spelled. The
// option list, the settings entries, the compare rows, the way back from the
// device's values, the command line's profile keys, the value checks and the
// secret rule all read these rows, so no two of them can disagree on a key.

#include "profile/ModemFields.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace profile
{

// Every key, by what it is for; the rows come in this order.
enum class ModemKey {
    ModemType,
    ConnectModem,
    Apn,
    RedialInterval,
    RedialCount,
    UserName,
    Password,
    DialNumber,
    KeepAlive,
    AutoUpLogTime,
    CheckMode,
    RequestInterval,
    TimeOut,
    ServerAddress,
    DnsAddress,
    Url,
    AuthServer,
    ServerKind,
};

// What a value is: free text, a whole number in a range, a position in one of
// the page's lists, a dotted address, a switch written as 0 or 1, or one of
// a few fixed words.
enum class ModemKeyKind { Text, Number, ListPosition, Address, Switch, Choice };

// When a key is restored and sent: always, only with the authentication
// server on, or the server switch itself.
enum class ModemKeyGroup { Modem, Server, ServerSwitch };

struct ModemKeyRow {
    ModemKey id;
    QString key;       // as the device and options.ini spell it
    QString parameter; // the Ansible parameter that stands for it
    ModemKeyKind kind = ModemKeyKind::Text;
    ModemKeyGroup group = ModemKeyGroup::Modem;
    bool secret = false;                  // never shown, logged or stored in the clear
    bool hidden = false;                  // "~": may go scrambled on the wire, shown like any value
    bool onDevice = true;                 // an option of the device, not only a setting
    int low = 0;                          // Number: the range the page's checks allow
    int high = 0;                         //   (INT_MAX: no upper bound)
    bool mayBeEmpty = false;              // Number: the page sends an empty text as it stands
    QStringList choices;                  // ListPosition: the list's items; Choice: the words
    QStringList choiceNames;              // Choice: what each word stands for, in their order
    int positionBase = 0;                 // ListPosition: the device's number of the first item
    int designedPosition = -1;            // ListPosition: the control's choice before any restore
    int longestValue = 0;                 // bytes a value can carry both ways (OptionValueRule)
    QString ModemFields::*text = nullptr; // Text, Number, Address: the field
    int ModemFields::*position = nullptr; // ListPosition: the field
    bool ModemFields::*flag = nullptr;    // Switch: the field
};

// Every row, in the order of the option list.
const QList<ModemKeyRow>& modemKeyRows();

const ModemKeyRow& modemKeyRow(ModemKey id);
// The row of `key` spelled exactly; nullptr for no modem key.
const ModemKeyRow* findModemKeyRow(const QString& key);

// The one range check of a Number row, for the page's checks and the compare
// alike: whether `text` lies outside the row's range. A text that is no
// number raises platform::ConversionError, which the checks report as the
// conversion error.
bool outsideRange(const ModemKeyRow& row, const QString& text);

inline const QString& modemKeyText(ModemKey id)
{
    return modemKeyRow(id).key;
}

// Every key the modem apply can write, whatever the page holds, in the
// option list's order: a read-back of these sees all an apply could change.
const QStringList& modemOptionKeys();

// The value a row's field gives on the wire and in options.ini: a position
// as the device numbers it, a switch as 0 or 1, a text as it stands.
QString modemKeyValue(const ModemKeyRow& row, const ModemFields& fields);

// The page's item for a list key's device value ("GPRS" for "~MODEM" 2);
// nothing for other keys or for a value outside the list.
std::optional<QString> modemListItem(const QString& key, const QString& value);

// The items of the page's lists, in order; a device value is a position in
// one of them.
const QStringList& modemTypeItems(); // "GPRS"
const QStringList& yesNoItems();     // "N", "Y" (connect, keep-alive)
const QStringList& checkModeItems(); // "LAN", "GPRS"

} // namespace profile
