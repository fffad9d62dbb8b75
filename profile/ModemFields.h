/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The modem page's values as plain data, so the page's rules (checks, option
// list, settings) work without a window.

#include <QString>

namespace profile
{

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
    QString requestInterval;  // Edit2
    QString timeOut;          // Edit3
    bool addressType = false; // "IPType": server given by its address
    bool dnsType = false;     // "DNSType": server given by DNS and URL instead
    // The address of whichever kind is selected, already in plain form; the
    // device gets it without blanks or leading zeros.
    QString normalisedServerAddress;
    // Both address edits as typed: the settings file keeps what the user sees.
    QString serverAddressTyped;
    QString dnsAddressTyped;
    QString url;

    bool serialLink = false; // "RS232" chosen on the connection page
};

} // namespace profile
