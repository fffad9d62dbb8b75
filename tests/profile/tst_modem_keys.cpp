// SPDX-License-Identifier: GPL-3.0-or-later
// The modem key table, the secret rule over both option sets, and the
// restore of the page's values from saved settings that the window and the
// command line share.

#include "platform/Errors.h"
#include "profile/ModemFieldsFromSettings.h"
#include "profile/ModemKeys.h"
#include "profile/SecretKeys.h"

#include <QHash>
#include <QTest>
#include <functional>

using namespace profile;

namespace
{

// Turns "key=value" lines into a lookup table. Blank lines are skipped, so an empty text gives an
// empty table, and a key given twice keeps the later value because insert() replaces the earlier
// one.
QHash<QString, QString> settingsOf(const QString& lines)
{
    QHash<QString, QString> settings;
    // The first part is the key and section('=', 1) takes the whole rest, so a value may hold
    // further = signs: "A=b=c" gives key A and value b=c. A line without = gives an empty value.
    for (const QString& line : lines.split('\n', Qt::SkipEmptyParts))
        settings.insert(line.section('=', 0, 0), line.section('=', 1));
    return settings;
}

// A field of the restored page, by a short name, as text.
QString fieldText(const ModemRestore& restored, const QString& name)
{
    // The entries below capture by reference and are called before this function returns, so they
    // read the caller's result directly and no copy is needed.
    const ModemFields& f = restored.fields;
    // Each entry is a function, so just the requested field is turned into text. The modem entry
    // joins position and text with a blank: position 0 with GPRS reads "0 GPRS", and no selection
    // with an empty text reads "-1 " with the blank at its end.
    const QHash<QString, std::function<QString()>> fields = {
        {"modem", [&] { return QString::number(f.modemPosition) + ' ' + f.modemText; }},
        {"connect", [&] { return QString::number(f.connectPosition); }},
        {"apn", [&] { return f.apn; }},
        {"interval", [&] { return f.redialInterval; }},
        {"count", [&] { return f.redialCount; }},
        {"password",
         [&] { return f.password + (restored.secretUnreadable ? "(unreadable)" : ""); }},
        {"server", [&] { return QString(f.authServer ? "on" : "off"); }},
        {"keep", [&] { return QString::number(f.keepPosition); }},
        {"upload", [&] { return f.autoUpLogTime; }},
        {"check", [&] { return QString::number(f.checkModePosition); }},
        {"kind", [&] { return QString(f.dnsType       ? "dns"
                                      : f.addressType ? "address"
                                                      : "none"); }},
    };
    // An unknown name yields an empty std::function, and calling that throws
    // std::bad_function_call. A new value in the field column of the restore rows therefore needs
    // an entry in the table above.
    return fields.value(name)();
}

} // namespace

// Qt Test runs the private slots. A slot whose name ends in _data fills a table for the slot of
// the same name, which then runs once per row.
class ModemKeysTest : public QObject
{
    Q_OBJECT

  private slots:
    void rowsStandAtTheirKeysPlace()
    {
        // modemKeyRow() finds a row by its place; the spelling finds the same.
        for (const ModemKeyRow& row : modemKeyRows()) {
            // Fails when the table's order and the ModemKey values drift apart, for instance after
            // a key is inserted in one of them but not at the same place in the other.
            QCOMPARE(modemKeyRow(row.id).key, row.key);
            // Compares addresses, not contents: both lookups have to lead to the same row object
            // of the table, so neither may hand out a copy.
            QCOMPARE(findModemKeyRow(row.key), &modemKeyRow(row.id));
            // The hidden flag is stored apart from the spelling, so the two must be kept in step:
            // a leading ~ means hidden, and no ~ means not hidden.
            QCOMPARE(row.hidden, row.key.startsWith('~'));
        }
        // The key is spelled APN, so this pins two rules at once: the lookup minds upper and lower
        // case, and a miss gives a null pointer that callers must test.
        QCOMPARE(findModemKeyRow("apn"), nullptr);
    }

    void rangeCheckReadsTheRow_data()
    {
        // The column names and types must match the QFETCH lines of the test function, since the
        // values are looked up by name at run time.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("outside");

        // Both bounds belong to the range: for RedialTimeInterval 1 and 60 are inside, while 0 and
        // 61 are outside.
        QTest::newRow("redial interval below") << "RedialTimeInterval"
                                               << "0" << true;
        QTest::newRow("redial interval lowest") << "RedialTimeInterval"
                                                << "1" << false;
        QTest::newRow("redial interval highest") << "RedialTimeInterval"
                                                 << "60" << false;
        QTest::newRow("redial interval above") << "RedialTimeInterval"
                                               << "61" << true;
        QTest::newRow("redial count above") << "RedialCount"
                                            << "11" << true;
        // The text is converted before it is compared, so a leading plus sign is accepted and
        // "+10" counts as 10, just under the refused 11.
        QTest::newRow("redial count signed") << "RedialCount"
                                             << "+10" << false;
        QTest::newRow("upload time below") << "AutoUPLogTime"
                                           << "0" << true;
        // 2147483647 is the largest signed 32-bit number. It passes here, so this row has a lower
        // bound but no upper one that an int could exceed.
        QTest::newRow("upload time has no upper bound") << "AutoUPLogTime"
                                                        << "2147483647" << false;
        // The lower bound differs from key to key: 0 is refused for AutoUPLogTime but allowed
        // here.
        QTest::newRow("request interval may be 0") << "AuthServerREQ"
                                                   << "0" << false;
        // "-1" converts well, so it is reported as outside the range and does not raise the
        // conversion error.
        QTest::newRow("time-out below") << "ASTimeOut"
                                        << "-1" << true;
    }

    void rangeCheckReadsTheRow()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, outside);
        const ModemKeyRow* row = findModemKeyRow(key);
        // A misspelled key ends the test here, before the null pointer would be followed below.
        QVERIFY(row);
        // The range check is tried on Number rows, so a key that changes its kind shows up here
        // and not as a puzzling range result.
        QCOMPARE(row->kind, ModemKeyKind::Number);
        QCOMPARE(outsideRange(*row, text), outside);
    }

    void rangeCheckRaisesTheConversionErrorForNoNumber()
    {
        // Text that is no number is an exception, not a true result. A caller of outsideRange()
        // must handle it apart from a number that is out of bounds.
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError,
                                 outsideRange(modemKeyRow(ModemKey::RedialCount), "ten"));
    }

    void secretRuleCoversBothOptionSets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");

        // The rule goes by the exact key. Keys of the modem page and of the wireless page are
        // answered by the same function.
        QTest::newRow("modem password") << "ModemPassword" << true;
        QTest::newRow("first WEP key") << "Key1Str" << true;
        QTest::newRow("last WEP key") << "Key4Str" << true;
        QTest::newRow("WPA passphrase") << "WPAPSK" << true;
        // The ~ of a hidden key does not make its value a secret: hidden and secret are separate
        // properties.
        QTest::newRow("hidden modem type") << "~MODEM" << false;
        QTest::newRow("hidden server switch") << "~AuthServer" << false;
        QTest::newRow("user name") << "ModemUserName" << false;
        // Key1Type shares its start with the secret Key1Str, so a test on the prefix alone would
        // wrongly cover it.
        QTest::newRow("WEP key type") << "Key1Type" << false;
        QTest::newRow("other spelling") << "modempassword" << false;
    }

    void secretRuleCoversBothOptionSets()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(isSecretOptionKey(key), secret);
    }

    void restoresLikeTheWindow_data()
    {
        // An empty stopKey means that the restore ran to its end. Otherwise it names the key whose
        // value stopped it.
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("redialChecked");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("stopKey");

        QTest::newRow("nothing saved keeps the designed list choice") << "" << false << "connect"
                                                                      << "1"
                                                                      << "";
        // The saved number is two more than the list position, so 2 becomes position 0 with its
        // text GPRS.
        QTest::newRow("modem type counted from 2") << "~MODEM=2" << false << "modem"
                                                   << "0 GPRS"
                                                   << "";
        // Here 3 would be position 1, which the list does not have. The selection becomes -1 with
        // an empty text, and the restore goes on.
        QTest::newRow("modem type outside the list selects nothing")
            << "~MODEM=3" << false << "modem"
            << "-1 "
            << "";
        QTest::newRow("a missing text is empty") << "" << false << "apn"
                                                 << ""
                                                 << "";
        // This row and the next save the same upload time and differ in the switch alone, which
        // shows that the switch decides whether the value is read.
        QTest::newRow("server keys unread with the server off")
            << "~AuthServer=0\nAutoUPLogTime=30" << false << "upload"
            << ""
            << "";
        QTest::newRow("server keys read with the server on")
            << "~AuthServer=1\nAutoUPLogTime=30" << false << "upload"
            << "30"
            << "";
        QTest::newRow("only 1 turns the server on") << "~AuthServer=yes" << false << "server"
                                                    << "off"
                                                    << "";
        QTest::newRow("kind 4 is DNS") << "RadioButtonAuthServerIPType=4" << false << "kind"
                                       << "dns"
                                       << "";
        QTest::newRow("another kind keeps the designed one")
            << "RadioButtonAuthServerIPType=5" << false << "kind"
            << "address"
            << "";
        // Y is no integer, so the restore stops at ModemKeepLive. The upload time comes later in
        // the reading order and stays empty although the server is on.
        QTest::newRow("a list position by name stops the restore")
            << "~AuthServer=1\nModemKeepLive=Y\nAutoUPLogTime=30" << false << "upload"
            << ""
            << "ModemKeepLive";
        QTest::newRow("keys before the stop are restored")
            << "~MODEM=3\nConnectMODEM=Y" << false << "modem"
            << "-1 "
            << "ConnectMODEM";
        // The three redial rows share the same saved text. Unchecked, "5m" is taken over as it
        // stands and the count after it is still read.
        QTest::newRow("redial text left for the checks")
            << "RedialTimeInterval=5m\nRedialCount=3" << false << "count"
            << "3"
            << "";
        // With MustBeNumbers the text is stored first and judged afterwards, so the field shows
        // "5m" even though the restore stops at that key.
        QTest::newRow("redial text that must be a number stops after it")
            << "RedialTimeInterval=5m\nRedialCount=3" << true << "interval"
            << "5m"
            << "RedialTimeInterval";
        QTest::newRow("redial count after the stop keeps its value")
            << "RedialTimeInterval=5m\nRedialCount=3" << true << "count"
            << ""
            << "RedialTimeInterval";
        // The expected text comes from fieldText(), which adds the marker to the password when
        // secretUnreadable is set. The password itself has to be empty.
        QTest::newRow("unreadable password restores empty")
            << "ModemPassword=(unreadable)" << false << "password"
            << "(unreadable)"
            << "";
    }

    void restoresLikeTheWindow()
    {
        QFETCH(QString, settings);
        QFETCH(bool, redialChecked);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QFETCH(QString, stopKey);
        const QHash<QString, QString> saved = settingsOf(settings);
        // Both readers refer to the saved table, which must outlive the reader. A missing key
        // gives an empty string, not an error.
        const ModemSettingsReader reader{[&](const QString& key) { return saved.value(key); },
                                         [&](const QString& key) -> std::optional<QString> {
                                             const QString value = saved.value(key);
                                             // The marker stands in for a stored secret that
                                             // cannot be read. Returning nullopt keeps that case
                                             // apart from a missing password, which is an empty
                                             // string.
                                             if (value == "(unreadable)")
                                                 return std::nullopt;
                                             return value;
                                         }};
        const ModemRestore restored = modemFieldsFromSettings(
            designedModemFields(), reader,
            redialChecked ? RedialNumbers::MustBeNumbers : RedialNumbers::Unchecked);
        QCOMPARE(fieldText(restored, field), expected);
        // No stop is compared as an empty string, so rows that expect a full run also fail when
        // the restore stops early.
        QCOMPARE(restored.stop ? restored.stop->key : QString(), stopKey);
        // Just the end of the message is fixed here, so the part before it may carry the offending
        // text.
        if (restored.stop)
            QVERIFY(restored.stop->message.endsWith("is not a valid integer value"));
    }
};

// Creates a QCoreApplication without any window system, so the test runs without a display. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ModemKeysTest)
#include "tst_modem_keys.moc"
