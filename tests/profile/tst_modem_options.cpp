// SPDX-License-Identifier: GPL-3.0-or-later
// The option list the modem apply sends, worked out without a window.

#include "expected_options.h"
#include "modem_fields.h"

#include "profile/ModemOptions.h"

#include <QTest>

using namespace profile;

// Lets the whole struct travel through the test table, whose columns hold QVariant values. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ModemFields)

namespace
{

// The tail that follows GprsHead when the authentication server is off.
const QStringList ServerOff = quillon::testing::ServerOffOptions;

// Blanks around the user name stay; the server's address goes out in its
// plain form, not as typed.
ModemFields gprsModem()
{
    ModemFields fields = quillon::testing::gprsModem();
    fields.userName = " user ";
    // The = inside the password shows that values go out unescaped: the option reads
    // ModemPassword=pa=ss, so a reader must split at the first = only.
    fields.password = "pa=ss";
    return fields;
}

ModemFields withServer(ModemFields fields, bool dnsType)
{
    // The shared helper runs first and the addresses are set afterwards, so that they replace
    // whatever it filled in.
    fields = quillon::testing::withServer(fields, dnsType);
    fields.normalisedServerAddress = "10.1.2.3";
    fields.serverAddressTyped = "010.001.002.003";
    return fields;
}

// The options that come first for a selected modem, in sending order. The user name keeps its
// blank on both sides.
const QStringList GprsHead = {
    "~MODEM=2",      "ConnectMODEM=1",       "APN=internet",        "RedialTimeInterval=05",
    "RedialCount=3", "ModemUserName= user ", "ModemPassword=pa=ss", "ModemDialNumber=*99#"};

} // namespace

class ModemOptionsTest : public QObject
{
    Q_OBJECT

  private slots:
    void buildsOptionList_data();
    void buildsOptionList();
};

void ModemOptionsTest::buildsOptionList_data()
{
    // The expected list is complete and ordered, since comparing two QStringLists compares length
    // and sequence too.
    QTest::addColumn<ModemFields>("fields");
    QTest::addColumn<QStringList>("expected");

    ModemFields offWithLeftovers = gprsModem();
    offWithLeftovers.keepPosition = 1;
    offWithLeftovers.autoUpLogTime = "99";
    offWithLeftovers.url = "http://old";
    offWithLeftovers.normalisedServerAddress = "1.2.3.4";
    QTest::newRow("server off ignores its group") << offWithLeftovers << GprsHead + ServerOff;

    // The address kind sends AuthServerIP, and the switch ~AuthServer=1 closes the list after all
    // the server's values.
    QTest::newRow("server by address, url sent though hidden")
        << withServer(gprsModem(), false)
        << GprsHead + QStringList{"ModemKeepLive=1",
                                  "AutoUPLogTime=60",
                                  "AuthServerCheckMode=0",
                                  "AuthServerREQ=3",
                                  "ASTimeOut=10",
                                  "AuthServerIP=10.1.2.3",
                                  "Auth_URL=http://auth.example/?a=b&c=d",
                                  "~AuthServer=1"};

    // The DNS kind reads the same normalisedServerAddress field but sends it as Auth_DNS, in the
    // place where AuthServerIP stood. The two keys do not appear together.
    ModemFields dns = withServer(gprsModem(), true);
    dns.normalisedServerAddress = "8.8.4.4";
    QTest::newRow("server by dns")
        << dns
        << GprsHead + QStringList{"ModemKeepLive=1",
                                  "AutoUPLogTime=60",
                                  "AuthServerCheckMode=0",
                                  "AuthServerREQ=3",
                                  "ASTimeOut=10",
                                  "Auth_DNS=8.8.4.4",
                                  "Auth_URL=http://auth.example/?a=b&c=d",
                                  "~AuthServer=1"};

    // No selection is position -1. The modem type is sent as position plus 2, so -1 gives
    // ~MODEM=1, while the other lists send -1 unchanged. No APN option is sent in this case.
    ModemFields nothingSelected = withServer(gprsModem(), false);
    nothingSelected.modemPosition = -1;
    nothingSelected.modemText.clear();
    nothingSelected.connectPosition = -1;
    nothingSelected.keepPosition = -1;
    nothingSelected.checkModePosition = -1;
    // Emptied intervals are still sent, as a key with nothing after the =, and are not left out.
    nothingSelected.requestInterval.clear();
    nothingSelected.timeOut.clear();
    QTest::newRow("nothing selected, empty intervals")
        << nothingSelected
        << QStringList{"~MODEM=1",
                       "ConnectMODEM=-1",
                       "RedialTimeInterval=05",
                       "RedialCount=3",
                       "ModemUserName= user ",
                       "ModemPassword=pa=ss",
                       "ModemDialNumber=*99#",
                       "ModemKeepLive=-1",
                       "AutoUPLogTime=60",
                       "AuthServerCheckMode=-1",
                       "AuthServerREQ=",
                       "ASTimeOut=",
                       "AuthServerIP=10.1.2.3",
                       "Auth_URL=http://auth.example/?a=b&c=d",
                       "~AuthServer=1"};
}

void ModemOptionsTest::buildsOptionList()
{
    QFETCH(ModemFields, fields);
    QFETCH(QStringList, expected);
    QCOMPARE(buildModemOptionList(fields), expected);
}

// A QCoreApplication is enough, as the option list is built from plain field values.
QTEST_GUILESS_MAIN(ModemOptionsTest)
#include "tst_modem_options.moc"
