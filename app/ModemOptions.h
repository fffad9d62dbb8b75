#pragma once
// What the modem apply sends and stores, worked out from plain values so the
// rules can be checked without a window.

#include <QList>
#include <QString>
#include <QStringList>

// The modem page's values as the apply reads them. A list position is -1
// when nothing is selected. Texts are taken as they stand (never trimmed).
struct ModemFields {
    int modemPosition = -1;
    QString modemText; // text of the selected modem type; empty when none
    int connectPosition = -1;
    QString apn;
    QString redialInterval;
    QString redialCount;
    QString userName;
    QString password;
    QString dialNumber;

    bool authServer = false; // the server group is read only when set
    int keepPosition = -1;
    QString autoUpLogTime;
    int checkModePosition = -1;
    QString requestInterval; // Edit2
    QString timeOut;         // Edit3
    bool dnsType = false;    // server given by DNS and URL instead of its address
    // The address of whichever kind is selected, already in plain form; the
    // device gets it without blanks or leading zeros.
    QString normalisedServerAddress;
    // Both address edits as typed: the settings file keeps what the user sees.
    QString serverAddressTyped;
    QString dnsAddressTyped;
    QString url;

    bool serialLink = false; // "RS232" chosen on the connection page
};

// The option list for the device, in the order the device expects it.
QStringList buildModemOptionList(const ModemFields& fields);

struct SettingEntry {
    QString key;
    QString value;
    bool secret = false; // stored in protected form, never in the clear
};

// The modem keys saved after a fully successful apply, in writing order (the
// link settings are saved before them). Server keys other than "~AuthServer"
// are left out when the server is off, so the file keeps its older values.
QList<SettingEntry> modemSettingEntries(const ModemFields& fields);
