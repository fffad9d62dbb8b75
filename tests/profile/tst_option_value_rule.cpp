// SPDX-License-Identifier: GPL-3.0-or-later
// Which values the device can take, judged before any link: the protocol's
// length limit per key and the control bytes a device would cut a value at.

#include "profile/OptionValueRule.h"

#include <QTest>

using namespace profile;

// Two table-driven tests: value checks one key with one value, and list checks a whole option
// list, where the first problem is the one reported.
class OptionValueRuleTest : public QObject
{
    Q_OBJECT

  private slots:
    void value_data();
    void value();
    void list_data();
    void list();
};

void OptionValueRuleTest::value_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem"); // empty: the value can go

    // "APN" + "=" + value + zero byte fill the 1024 bytes of one message.
    QTest::newRow("APN one below the limit") << "APN" << QString(1018, 'a') << "";
    // The sum is 3 for the key, 1 for =, 1019 for the value and 1 for the zero byte, which makes
    // 1024 exactly. One character more is refused in the next row.
    QTest::newRow("APN at the limit") << "APN" << QString(1019, 'a') << "";
    QTest::newRow("APN one above the limit")
        << "APN" << QString(1020, 'a') << "APN: at most 1019 characters";
    // A longer key leaves less room: 13 + 1 + 1009 + 1 = 1024, so 1010 characters are one too
    // many.
    QTest::newRow("longer key, lower limit")
        << "ModemPassword" << QString(1010, 'p') << "ModemPassword: at most 1009 characters";
    // A hidden value may go out scrambled: 2 hex digits per byte after a key byte.
    QTest::newRow("hidden at the limit") << "~MODEM" << QString(195, '2') << "";
    QTest::newRow("hidden one above the limit")
        << "~MODEM" << QString(196, '2') << "~MODEM: at most 195 characters";
    // An empty value is no problem, so an option can be sent to clear a setting.
    QTest::newRow("empty value") << "Auth_URL"
                                 << ""
                                 << "";

    // The explicit length of 19 is needed, since fromUtf8() would otherwise end at the zero byte
    // and the value would be just x.apn. The zero byte follows five characters, so its position is
    // 6.
    QTest::newRow("zero byte before a smuggled option")
        << "APN" << QString::fromUtf8("x.apn\0~AuthServer=1", 19)
        << "APN: control character at position 6";
    // Positions count from 1, not from 0.
    QTest::newRow("line feed first") << "APN"
                                     << "\ncmnet"
                                     << "APN: control character at position 1";
    QTest::newRow("tab") << "Auth_URL"
                         << "a\tb"
                         << "Auth_URL: control character at position 2";
    QTest::newRow("carriage return last") << "ModemUserName"
                                          << "tech\r"
                                          << "ModemUserName: control character at position 5";
    // Delete is 0x7f, above the printable ASCII range, so a test for codes below the blank alone
    // would miss it.
    QTest::newRow("delete") << "APN"
                            << "ab\x7f"
                            << "APN: control character at position 3";
    QTest::newRow("escape") << "APN"
                            << "\x1b[2J"
                            << "APN: control character at position 1";
    // This value breaks both rules, being over 1019 characters and ending in a control byte. The
    // control character is the one reported.
    QTest::newRow("control byte wins over length")
        << "APN" << QString(2000, 'a') + '\x01' << "APN: control character at position 2001";
    // The first four bytes are one character outside the basic plane, which QString stores as two
    // units. Counting units would give position 3 where 2 is expected.
    QTest::newRow("position counts characters, not UTF-16 units")
        << "APN" << QString::fromUtf8("\xF0\x9F\x93\xB6\x01")
        << "APN: control character at position 2";

    QTest::newRow("space and tilde are text") << "APN"
                                              << " ~ "
                                              << "";
    QTest::newRow("text beyond ASCII is kept") << "APN" << QString::fromUtf8("données") << "";
    // Each é takes two bytes in UTF-8: 509 * 2 + 1 = 1019, just at the limit.
    QTest::newRow("non-ASCII at the byte limit") << "APN" << QString(509, QChar(0xe9)) + 'a' << "";
    // 510 * 2 = 1020 bytes, one too many. As 510 characters look well under 1019, the message adds
    // how the length is counted.
    QTest::newRow("non-ASCII over the byte limit")
        << "APN" << QString(510, QChar(0xe9))
        << "APN: at most 1019 characters (counted in UTF-8 bytes)";
}

void OptionValueRuleTest::value()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, problem);
    // No problem is an empty optional, turned into an empty string to match the table.
    QCOMPARE(optionValueProblem(key, value).value_or(QString()), problem);
}

void OptionValueRuleTest::list_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("problem");

    QTest::newRow("every value fits")
        << QStringList{"~MODEM=2", "APN=cmnet", "Auth_URL=http://a/?x=1"} << "";
    // The user name holds a line feed as well, but the APN stands earlier in the list and is
    // reported. A control character goes first within one value, not across the list.
    QTest::newRow("first problem in list order")
        << QStringList{"~MODEM=2", "APN=" + QString(1020, 'a'), "ModemUserName=a\nb"}
        << "APN: at most 1019 characters";
    // The key ends at the first =, so the value is "a=" plus the control byte, which is then its
    // third character.
    QTest::newRow("split at the first =")
        << QStringList{"Auth_URL=a=\x02"} << "Auth_URL: control character at position 3";
}

void OptionValueRuleTest::list()
{
    QFETCH(QStringList, options);
    QFETCH(QString, problem);
    const auto found = optionListProblem(options);
    QCOMPARE(found ? found->message : QString(), problem);
    // The key is also handed out on its own, and it must be the one the message begins with.
    if (found)
        QVERIFY(problem.startsWith(found->key + ": "));
}

QTEST_GUILESS_MAIN(OptionValueRuleTest)
#include "tst_option_value_rule.moc"
