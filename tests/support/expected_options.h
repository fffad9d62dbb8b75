/* SPDX-License-Identifier: GPL-3.0-or-later */
// The option lists and journal steps that several tests expect of a modem
// apply, written once: a change to what "&Set" sends is one edit here.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillon::testing
{

// The modem's keys of the sample page (GPRS, connected, redial every 05
// minutes, 3 times, user "tech"), with the values the test chooses.
inline QStringList modemHeadOptions(const QString& apn, const QString& password,
                                    const QString& dialNumber)
{
    return {"~MODEM=2",
            "ConnectMODEM=1",
            "APN=" + apn,
            "RedialTimeInterval=05",
            "RedialCount=3",
            "ModemUserName=tech",
            "ModemPassword=" + password,
            "ModemDialNumber=" + dialNumber};
}

// The server's keys of the sample page with the server on, given by its
// address (10.1.2.3) or by DNS (8.8.4.4).
inline QStringList sampleServerOptions(bool dnsType = false)
{
    return {"ModemKeepLive=0",
            "AutoUPLogTime=30",
            "AuthServerCheckMode=1",
            "AuthServerREQ=4",
            "ASTimeOut=12",
            dnsType ? "Auth_DNS=8.8.4.4" : "AuthServerIP=10.1.2.3",
            "Auth_URL=http://auth.example/check?id=7",
            "~AuthServer=1"};
}

// The profile (an options.ini's [Config] keys, with `extraLines` first) that
// gives the sample page with the server on by address, typed as a user would.
inline QByteArray sampleServerProfile(const QByteArray& apn, const QByteArray& password,
                                      const QByteArray& extraLines = QByteArray())
{
    return "[Config]\n" + extraLines + "~MODEM=2\nConnectMODEM=1\nAPN=" + apn +
           "\nRedialTimeInterval=05\n"
           "RedialCount=3\nModemUserName=tech\nModemPassword=" +
           password +
           "\nModemDialNumber=*99#\n~AuthServer=1\nModemKeepLive=0\n"
           "AutoUPLogTime=30\nAuthServerCheckMode=1\nAuthServerREQ=4\n"
           "ASTimeOut=12\nAuthServerIP=010. 01.002.003\n"
           "Auth_URL=http://auth.example/check?id=7\n"
           "RadioButtonAuthServerIPType=3\n";
}

// What goes for the server's keys with the server off.
inline const QStringList ServerOffOptions = {
    "ModemKeepLive=0",  "AutoUPLogTime=0", "AuthServerCheckMode=0",
    "AuthServerREQ=0",  "ASTimeOut=0",     "AuthServerIP=0.0.0.0",
    "Auth_DNS=0.0.0.0", "Auth_URL=",       "~AuthServer=0"};

// The journal's end of every device action: the device enabled again, the
// session closed, the link dropped.
inline const QStringList EnableAndCloseSteps = {"1002", "1002", "1014", "2", "disconnect"};

} // namespace quillon::testing
