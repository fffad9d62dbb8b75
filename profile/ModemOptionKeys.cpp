// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemOptionKeys.h"

// Holds the fixed list of 17 keys for reading back what an apply may have changed. It is wider
// than any list sent with the server on, which carries only one of AuthServerIP and Auth_DNS, and
// it names APN even when no GPRS modem is selected. A key added to buildModemOptionList must be
// added here too, or its change goes unseen.
const QStringList& modemOptionKeys()
{
    static const QStringList Keys = {QStringLiteral("~MODEM"),
                                     QStringLiteral("ConnectMODEM"),
                                     QStringLiteral("APN"),
                                     QStringLiteral("RedialTimeInterval"),
                                     QStringLiteral("RedialCount"),
                                     QStringLiteral("ModemUserName"),
                                     QStringLiteral("ModemPassword"),
                                     QStringLiteral("ModemDialNumber"),
                                     QStringLiteral("ModemKeepLive"),
                                     QStringLiteral("AutoUPLogTime"),
                                     QStringLiteral("AuthServerCheckMode"),
                                     QStringLiteral("AuthServerREQ"),
                                     QStringLiteral("ASTimeOut"),
                                     QStringLiteral("AuthServerIP"),
                                     QStringLiteral("Auth_DNS"),
                                     QStringLiteral("Auth_URL"),
                                     QStringLiteral("~AuthServer")};
    return Keys;
}
