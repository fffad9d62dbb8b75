// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli keys: the key table as the real program prints it.

#include "CliRun.h"

#include "cli/ProfileKeys.h"
#include "profile/ModemKeys.h"
#include "profile/OptionValueRule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace profile;

// Holds the output of the keys command against the lists the profile code itself works from, so a
// key known to one and not to the other fails here. printedKeys() turns the JSON form into a hash
// by key name, and the first two tests look their rows up in it. The text form and the refusal of
// an argument are checked on the raw output. No state is shared: each test runs the program anew,
// so their order does not matter.
class CliKeysTest : public QObject
{
    Q_OBJECT

  private:
    static QHash<QString, QJsonObject> printedKeys()
    {
        // A failed run prints nothing, which every check below notices.
        const CliRun run = runCli({"keys", "--json"});
        // A key printed twice keeps its last row and counts once.
        QHash<QString, QJsonObject> keys;
        for (const QJsonValue& value : QJsonDocument::fromJson(run.out).array())
            keys.insert(value.toObject().value("key").toString(), value.toObject());
        return keys;
    }

  private slots:
    void marksSecretAndHiddenKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("kind");

        QTest::newRow("password") << "ModemPassword"
                                  << "modem_password" << true << false << "text";
        QTest::newRow("modem type") << "~MODEM"
                                    << "modem_type" << false << true << "list_position";
        QTest::newRow("server switch") << "~AuthServer"
                                       << "auth_server" << false << true << "switch";
        QTest::newRow("access point") << "APN"
                                      << "apn" << false << false << "text";
        QTest::newRow("redial count") << "RedialCount"
                                      << "redial_count" << false << false << "number";
        QTest::newRow("server address") << "AuthServerIP"
                                        << "auth_server_ip" << false << false << "address";
    }

    void marksSecretAndHiddenKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, parameter);
        QFETCH(bool, secret);
        QFETCH(bool, hidden);
        QFETCH(QString, kind);
        // A key that was not printed gives an empty object. Its "secret" and "hidden" would then
        // read as false, which rows such as APN expect, so it is the text comparison of
        // "parameter" that catches it.
        const QJsonObject row = printedKeys().value(key);
        QCOMPARE(row.value("parameter").toString(), parameter);
        QCOMPARE(row.value("secret").toBool(), secret);
        QCOMPARE(row.value("hidden").toBool(), hidden);
        QCOMPARE(row.value("kind").toString(), kind);
    }

    void printsEveryProfileKeyWithTheLimitsTheApplyChecks()
    {
        const auto keys = printedKeys();
        // Equal sizes together with the contains() below rule out an extra key as well as a
        // missing one.
        QCOMPARE(keys.size(), cli::profileKeys().size());
        for (const QString& key : cli::profileKeys()) {
            QVERIFY2(keys.contains(key), qPrintable(key));
            QCOMPARE(keys.value(key).value("on_device").toBool(), cli::deviceKeys().contains(key));
            QCOMPARE(keys.value(key).value("max_length").toInt(), longestOptionValue(key));
        }
        const QJsonArray redial = keys.value("RedialTimeInterval").value("range").toArray();
        QCOMPARE(redial, (QJsonArray{1, 60}));
        // An open upper end is printed as null. An array with no second element gives undefined
        // here, not null, and fails.
        QVERIFY(keys.value("AutoUPLogTime").value("range").toArray().at(1).isNull());
        QCOMPARE(stringList(keys.value("~MODEM").value("choices")), QStringList{"2"});
    }

    void textFormIsOneLinePerKey()
    {
        const CliRun run = runCli({"keys"});
        QCOMPARE(run.exitCode, 0);
        // Without trimmed() the final newline would add an empty last line to the count. The one
        // line beyond the keys is the heading.
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.size(), cli::profileKeys().size() + 1);
        QVERIFY(lines.first().startsWith("KEY"));
        QVERIFY(lines.at(1).startsWith("~MODEM "));
    }

    void refusesOtherArguments()
    {
        const CliRun run = runCli({"keys", "--csv"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("keys: unknown argument '--csv'"));
        QVERIFY(runCli({"--help"}).out.contains("quillon-cli keys [--json]"));
    }
};

QTEST_GUILESS_MAIN(CliKeysTest)
#include "tst_cli_keys.moc"
