// SPDX-License-Identifier: GPL-3.0-or-later
// The wireless option list and the key-format rules, without a window.

#include "platform/TextTrim.h"
#include "profile/WirelessKeys.h"
#include "profile/WirelessOptions.h"

#include <QHash>
#include <QTest>

using namespace profile;

// Needed for the fields column, as the test table keeps its values in QVariant.
Q_DECLARE_METATYPE(WirelessFields)

namespace
{

// The worked example's page: Active, infrastructure, "OPEN", "NONE", both
// key groups disabled, DHCP chosen.
WirelessFields openPage()
{
    // Fields not set here keep the struct's own defaults. The expected lists show them as WIFI=1,
    // NetworkType=Infra and DefaultKeyID=1.
    WirelessFields fields;
    fields.networkName = QStringLiteral("Lab");
    fields.authentication = QStringLiteral("OPEN");
    fields.encryption = QStringLiteral("NONE");
    fields.keyTypes = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("0")};
    // Choice 0 is DHCP, which goes out as wifidhcp=1. Choice 1 is a fixed address and goes out as
    // wifidhcp=0, so the numbers are reversed.
    fields.ipChoice = QStringLiteral("0");
    return fields;
}

QStringList split(const char* options)
{
    // Writes an option list as one string. The | must not occur inside a value, and a text without
    // it gives a list of one option.
    return QString::fromUtf8(options).split(QLatin1Char('|'));
}

} // namespace

class WirelessOptionsTest : public QObject
{
    Q_OBJECT

  private slots:
    void buildsOptionList_data();
    void buildsOptionList();
    // Feeds the same pages to the key table test, so a row added for the list builder is checked
    // against the table as well.
    void everyOptionIsARowOfTheKeyTable_data() { buildsOptionList_data(); }
    void everyOptionIsARowOfTheKeyTable();
    void reactsToKeyProblems_data();
    void reactsToKeyProblems();
    void trimsBlanksAndControls_data();
    void trimsBlanksAndControls();
};

void WirelessOptionsTest::buildsOptionList_data()
{
    QTest::addColumn<WirelessFields>("fields");
    QTest::addColumn<QStringList>("expected");

    // With both key groups disabled the key options are still sent, with type 0 and empty texts,
    // and WPAPSK comes last.
    const QStringList noKeys = split("DefaultKeyID=1|Key1Type=0|Key1Str=|Key2Type=0|Key2Str=|"
                                     "Key3Type=0|Key3Str=|Key4Type=0|Key4Str=|WPAPSK=");
    const QStringList head =
        split("WIFI=1|SSID=Lab|NetworkType=Infra|AuthMode=OPEN|EncrypType=NONE");
    QTest::newRow("worked example") << openPage() << head + noKeys + QStringList{"wifidhcp=1"};

    // Blanks, the tab and the control character are cut from both ends of the name, while the
    // blank inside "Lab net" stays. An empty IP choice leaves out the wifidhcp option.
    WirelessFields adhoc = openPage();
    adhoc.modelIndex = 1;
    adhoc.networkName = QStringLiteral(" \t Lab net \x01");
    adhoc.ipChoice.clear();
    QTest::newRow("ad-hoc, name trimmed, no IPconfig.ini")
        << adhoc
        << split("WIFI=1|SSID=Lab net|NetworkType=Adhoc|AuthMode=OPEN|EncrypType=NONE") + noKeys;

    // A value that is not recognised drops its option altogether and does not send it empty. The
    // lower-case "open" is not taken for OPEN, and choice 2 is neither DHCP nor a fixed address.
    WirelessFields unknown = openPage();
    unknown.modelIndex = -1;
    unknown.authentication = QStringLiteral("open");
    unknown.encryption.clear();
    unknown.ipChoice = QStringLiteral("2");
    QTest::newRow("unknown model, texts and choice add nothing")
        << unknown << QStringList{"WIFI=1", "SSID=Lab"} + noKeys;

    // With the WPA group enabled the passphrase moves ahead of the keys, and DefaultKeyID is
    // missing from the list.
    WirelessFields wpa = openPage();
    wpa.modelIndex = 1;
    wpa.authentication = QStringLiteral("WPANONE");
    wpa.encryption = QStringLiteral("AES");
    wpa.wpaGroupEnabled = true;
    wpa.passphrase = QStringLiteral("  secret12 ");
    wpa.defaultKey = 3; // a radio left checked is not looked at without the WEP group
    QTest::newRow("WPA: trimmed passphrase, then empty keys")
        << wpa
        << split("WIFI=1|SSID=Lab|NetworkType=Adhoc|AuthMode=WPANONE|EncrypType=AES|"
                 "WPAPSK=secret12|Key1Type=0|Key1Str=|Key2Type=0|Key2Str=|Key3Type=0|Key3Str=|"
                 "Key4Type=0|Key4Str=|wifidhcp=1");

    // An empty passphrase is still sent as WPAPSK= with nothing after it.
    WirelessFields wpaEmpty = wpa;
    wpaEmpty.passphrase.clear();
    wpaEmpty.ipChoice.clear();
    QTest::newRow("WPA: empty passphrase")
        << wpaEmpty
        << split("WIFI=1|SSID=Lab|NetworkType=Adhoc|AuthMode=WPANONE|EncrypType=AES|WPAPSK=|"
                 "Key1Type=0|Key1Str=|Key2Type=0|Key2Str=|Key3Type=0|Key3Str=|Key4Type=0|Key4Str=");

    WirelessFields wep = openPage();
    wep.authentication = QStringLiteral("SHARED");
    wep.encryption = QStringLiteral("WEP");
    wep.wepGroupEnabled = true;
    wep.defaultKey = 3;
    wep.keyFormat = 2;
    // Four cases in one page: a plain key, an empty one, one of blanks and one with blanks around
    // it. The last is sent as abcde.
    wep.keyTexts = {QStringLiteral("0123456789"), QString(), QStringLiteral("   "),
                    QStringLiteral(" abcde ")};
    // Keys 2 and 3 both record type 1 and both go out without text, yet they differ: the empty key
    // 2 is sent with type 0, while key 3 with its three blanks keeps type 1. Trimming the texts
    // before that decision would change Key3Type.
    wep.keyTypes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                    QStringLiteral("1")};
    QTest::newRow("WEP: default key, type records, empty and blank keys")
        << wep
        << split("WIFI=1|SSID=Lab|NetworkType=Infra|AuthMode=SHARED|EncrypType=WEP|"
                 "DefaultKeyID=3|Key1Type=0|Key1Str=0123456789|Key2Type=0|Key2Str=|"
                 "Key3Type=1|Key3Str=|Key4Type=1|Key4Str=abcde|WPAPSK=|wifidhcp=1");

    // Default key 0 drops DefaultKeyID, and format -1 drops all eight type and text options. What
    // remains of the key group is the empty WPAPSK.
    WirelessFields wepBare = wep;
    wepBare.defaultKey = 0;
    wepBare.keyFormat = -1;
    wepBare.ipChoice.clear();
    QTest::newRow("WEP: no key radio, no key format")
        << wepBare
        << split("WIFI=1|SSID=Lab|NetworkType=Infra|AuthMode=SHARED|EncrypType=WEP|WPAPSK=");

    // A disabled page sends WIFI=0 and then just the address part, although the name, modes and
    // keys are still filled in. The blanks inside the three addresses are kept as they are.
    WirelessFields disabled = wep;
    disabled.active = false;
    disabled.ipChoice = QStringLiteral("1");
    disabled.ipAddress = QStringLiteral("10 .  0.  0.  7");
    disabled.subMask = QStringLiteral("255.0  .0  .0");
    disabled.gateway = QStringLiteral("10 .0  .0  .1");
    QTest::newRow("Disable with a fixed address, values as stored")
        << disabled
        << split("WIFI=0|wifidhcp=0|wifiip=10 .  0.  0.  7|wifimask=255.0  .0  .0|"
                 "wifigateway=10 .0  .0  .1");

    // The fixed address is still in the fields but is not sent, since choice 0 asks for DHCP.
    WirelessFields disabledDhcp = disabled;
    disabledDhcp.ipChoice = QStringLiteral("0");
    QTest::newRow("Disable with DHCP") << disabledDhcp << split("WIFI=0|wifidhcp=1");

    WirelessFields disabledNone = disabled;
    disabledNone.ipChoice.clear();
    QTest::newRow("Disable without IPconfig.ini") << disabledNone << split("WIFI=0");
}

void WirelessOptionsTest::buildsOptionList()
{
    QFETCH(WirelessFields, fields);
    QFETCH(QStringList, expected);
    QCOMPARE(buildWirelessOptionList(fields), expected);
}

// The list's keys are spelled by the key table alone, and a word the table
// gives a key its choices for is one of them.
void WirelessOptionsTest::everyOptionIsARowOfTheKeyTable()
{
    QFETCH(WirelessFields, fields);
    // The map keeps addresses of table rows, so wirelessKeyRows() has to refer to a lasting table
    // and not to a temporary copy.
    QHash<QString, const WirelessKeyRow*> rows;
    for (const WirelessKeyRow& row : wirelessKeyRows())
        rows.insert(row.key, &row);
    for (const QString& option : buildWirelessOptionList(fields)) {
        // An unknown key gives a null pointer here, and the check after it names the whole option
        // that was at fault.
        const WirelessKeyRow* row = rows.value(option.section('=', 0, 0));
        QVERIFY2(row, qPrintable(option));
        // Rows of other kinds take free values, so just the Choice rows are compared with their
        // list. The value is the part after the first =.
        if (row->kind == WirelessKeyKind::Choice)
            QVERIFY2(row->choices.contains(option.section('=', 1)), qPrintable(option));
    }
}

void WirelessOptionsTest::reactsToKeyProblems_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("stops");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("key");

    const char* const hex10 = "64-bit(104+24)-10 hexadecimal digits";
    const char* const hex26 = "128-bit(104+24)-26 hexadecimal digits";
    const char* const ascii5 = "64-bit(40+24)-5 ASCII characters";
    const char* const ascii13 = "128-bit(104+24)-13 ASCII characters";
    // The position in both arrays is the format number, so their order must not change: format 3
    // pairs 13 ASCII characters with the length 13.
    const std::array<const char*, 4> items{hex10, hex26, ascii5, ascii13};
    const std::array<int, 4> lengths{10, 26, 5, 13};
    // Covers the four formats with the four keys, 16 entries in all. Key 1 stands apart because
    // its message gives a length, as in "Password 1 can not less 10" for p1=0.
    for (int format = 0; format < 4; ++format) {
        const QString entry1 = QStringLiteral("p1=%1").arg(format);
        QTest::newRow(qPrintable(entry1))
            << entry1 << true << QStringLiteral("Password 1 can not less %1").arg(lengths[format])
            << format << 1;
        for (int key = 2; key <= 4; ++key) {
            const QString entry = QStringLiteral("p%1=%2").arg(key).arg(format);
            // One pair has its own lead: p2=0 begins with "pls enter ", while p3=0 has the same
            // text after a plain "pls ".
            const QString lead =
                key == 2 && format == 0 ? QStringLiteral("pls enter ") : QStringLiteral("pls ");
            QTest::newRow(qPrintable(entry))
                << entry << true << lead + QLatin1String(items[format]) << format << key;
        }
    }
    // An entry must match exactly. Key and format numbers outside the table, blanks at either end,
    // a capital P, a second digit and an empty entry each give no reaction.
    for (const char* other : {"p5=0", "p1=4", "p0=1", " p1=0", "p1=0 ", "P1=0", "p1=00", ""})
        QTest::newRow(qPrintable(QStringLiteral("'%1' stops nothing").arg(other)))
            << QString::fromLatin1(other) << false << QString() << 0 << 0;
}

void WirelessOptionsTest::reactsToKeyProblems()
{
    QFETCH(QString, entry);
    QFETCH(bool, stops);
    const std::optional<KeyProblemReaction> reaction = keyProblemReaction(entry);
    // Checked before the early return, so an entry that should stop nothing fails here if it does.
    // After the return the optional is known to hold a reaction.
    QCOMPARE(reaction.has_value(), stops);
    if (!stops)
        return;
    QTEST(reaction->message, "message");
    QTEST(reaction->format, "format");
    QTEST(reaction->key, "key");
}

void WirelessOptionsTest::trimsBlanksAndControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    // Controls go together with blanks, even when they are mixed, and the blank between a and b
    // stays.
    QTest::newRow("blanks and controls at both ends")
        << QStringLiteral("\t \x01 a b \r\n") << QStringLiteral("a b");
    // A text of blanks trims down to nothing. QString() is null, but it compares equal to an empty
    // string, so either result passes.
    QTest::newRow("only blanks") << QStringLiteral("   ") << QString();
    QTest::newRow("nothing to trim") << QStringLiteral("x") << QStringLiteral("x");
}

void WirelessOptionsTest::trimsBlanksAndControls()
{
    QFETCH(QString, text);
    QTEST(platform::trimBlanks(text), "trimmed");
}

// Runs without a window system, as neither the option list nor the key rules need one.
QTEST_GUILESS_MAIN(WirelessOptionsTest)
#include "tst_wireless_options.moc"
