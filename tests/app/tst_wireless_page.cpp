// SPDX-License-Identifier: GPL-3.0-or-later
// The wireless page as the user works it: the lists and key groups that
// follow the model, authentication, encryption, key format and
// active/disabled; the key rules applied when a key edit is left; and the
// two checks the apply runs on the keys.

#include "key_records.h"
#include "wireless_fixture.h"
#include "wireless_steps.h"

#include "app/TypingLimit.h"

#include <QRadioButton>

using namespace app;

namespace
{

// The parent's state is left out, so an edit inside a disabled group can still give 1. The Disable
// row with wep=011111 rests on this.
QString flag(const QWidget* widget)
{
    return widget->isEnabledTo(widget->parentWidget()) ? QStringLiteral("1") : QStringLiteral("0");
}

// The result reads like NONE/WEP@1, so one compare covers both the refilled list and the item
// picked in it.
QString items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts.join(QLatin1Char('/')) + QLatin1Char('@') + QString::number(box->currentIndex());
}

// The page in one line: the two refilled lists, the key radios, the own
// flags of group/format/edits (WEP), group/edit (WPA), GroupBox7/GroupBox2,
// and the key edits' typing limit.
QString pageState(const WirelessFixture& f)
{
    QString radios;
    QString limits;
    QString editFlags;
    for (int key = 1; key <= 4; ++key) {
        radios +=
            f.control<QRadioButton>(QStringLiteral("WepPasswordRadio%1").arg(key))->isChecked()
                ? QLatin1Char('1')
                : QLatin1Char('0');
        // A limit of 0 means no limit, as on a page just opened.
        limits += QString::number(typingLimit(f.keyEdit(key))) + QLatin1Char(' ');
        editFlags += flag(f.keyEdit(key));
    }
    // The first arg() call has nine strings for %1 to %9 and leaves %10 and %11 to the second, so
    // a new field means renumbering. The six digits after wep= are the group, the format list and
    // the four edits.
    return QStringLiteral("%1 %2 keys=%3 wep=%4%5%6 wpa=%7%8 g=%9%10 limit=%11")
        .arg(items(f.list(QStringLiteral("AuthenticationTypeCob"))),
             items(f.list(QStringLiteral("WepEncryptCob"))), radios,
             flag(f.control(QStringLiteral("WEPGroup"))),
             flag(f.control(QStringLiteral("PasswordModeCob"))), editFlags,
             flag(f.control(QStringLiteral("WPAGroup"))),
             flag(f.control(QStringLiteral("WAPpasswordEdit"))),
             flag(f.control(QStringLiteral("GroupBox7"))))
        .arg(flag(f.control(QStringLiteral("GroupBox2"))), limits.trimmed());
}

// The same index means different items in the two lists: 2 is WEPAUTO here but WPANONE in Adhoc,
// and 3 is WPAPSK here but WEPAUTO there. What a step such as auth:3 does therefore depends on the
// model picked before it.
const QString Infra = QStringLiteral("OPEN/SHARED/WEPAUTO/WPAPSK/WPA2PSK");
const QString Adhoc = QStringLiteral("OPEN/SHARED/WPANONE/WEPAUTO");

} // namespace

// The tests share one pattern: open a fresh page, play steps to reach a layout, act on the page,
// then compare its state, the key records or the messages. CollectKeyProblems() and
// CheckWepKeyLengths() are called directly on the window, so both are tested without a click on
// Set and without a link.
class WirelessPageTest : public QObject
{
    Q_OBJECT

  private slots:
    void followsPicks_data();
    void followsPicks();
    void typingLimitLeavesLongerText();
    void recordsLeftKey_data();
    void recordsLeftKey();
    void checksPassphraseOnLeave_data();
    void checksPassphraseOnLeave();
    void leaveChecksDoNotBounce();
    void collectsKeyProblems_data();
    void collectsKeyProblems();
    void checksSelectedKeyLength_data();
    void checksSelectedKeyLength();
    void masksSecretsExceptWhileEdited();
};

void WirelessPageTest::followsPicks_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("state");

    // The WEP layout: key 1 selected, the group, format list and four edits on, WPA off, GroupBox7
    // and GroupBox2 on. The rows add the limits themselves, since these depend on the format.
    const QString wep = QStringLiteral("keys=1000 wep=111111 wpa=00 g=11");
    // Neither key group is on before the first pick, and no limit is set. The rows below show that
    // a first pick of model, authentication, encryption or format sets one.
    QTest::newRow("start: no-key layout, no limit")
        << "" << Infra + "@0 NONE/WEP@0 keys=0000 wep=000000 wpa=00 g=11 limit=0 0 0 0";
    QTest::newRow("model infrastructure: OPEN, WEP, WEP layout")
        << "model:0" << Infra + "@0 NONE/WEP@1 " + wep + " limit=10 10 10 10";
    QTest::newRow("model ad-hoc: its own list")
        << "model:1" << Adhoc + "@0 NONE/WEP@1 " + wep + " limit=10 10 10 10";
    // WPAPSK is not in the ad-hoc list, and its index 3 would be WEPAUTO there, so the model pick
    // has to start again from OPEN and WEP.
    QTest::newRow("model change overrides WPA")
        << "auth:3|model:1" << Adhoc + "@0 NONE/WEP@1 " + wep + " limit=10 10 10 10";
    QTest::newRow("WPAPSK: TKIP/AES, WPA layout")
        << "auth:3" << Infra + "@3 TKIP/AES@0 keys=0000 wep=000000 wpa=11 g=11 limit=10 10 10 10";
    QTest::newRow("WPA2PSK: WPA layout")
        << "auth:4" << Infra + "@4 TKIP/AES@0 keys=0000 wep=000000 wpa=11 g=11 limit=10 10 10 10";
    QTest::newRow("SHARED: WEP layout")
        << "auth:1" << Infra + "@1 NONE/WEP@1 " + wep + " limit=10 10 10 10";
    // Coming from WPAPSK, the encryption list has to change back from TKIP/AES to NONE/WEP, and
    // then WEP is picked although NONE stands first.
    QTest::newRow("OPEN picks WEP, not NONE")
        << "auth:3|auth:0" << Infra + "@0 NONE/WEP@1 " + wep + " limit=10 10 10 10";
    QTest::newRow("ad-hoc third item WPANONE: WPA")
        << "model:1|auth:2"
        << Adhoc + "@2 TKIP/AES@0 keys=0000 wep=000000 wpa=11 g=11 limit=10 10 10 10";
    // Index 3 is WPAPSK in the infrastructure list but WEPAUTO here, so the layout returns from
    // WPA to WEP. A rule by index alone would get this wrong.
    QTest::newRow("ad-hoc fourth item WEPAUTO: WEP")
        << "model:1|auth:2|auth:3" << Adhoc + "@3 NONE/WEP@1 " + wep + " limit=10 10 10 10";
    // One pick changes two lists: encryption goes to NONE and authentication from index 1 back to
    // 0.
    QTest::newRow("NONE moves SHARED back to OPEN, no-key layout")
        << "auth:1|enc:0"
        << Infra + "@0 NONE/WEP@0 keys=0000 wep=000000 wpa=00 g=11 limit=10 10 10 10";
    // enc:1 is AES in this list and WEP in the NONE/WEP list, so the index alone does not tell
    // which layout to show.
    QTest::newRow("AES keeps WPA and the authentication")
        << "auth:4|enc:1"
        << Infra + "@4 TKIP/AES@1 keys=0000 wep=000000 wpa=11 g=11 limit=10 10 10 10";
    QTest::newRow("ad-hoc TKIP keeps WPA")
        << "model:1|auth:2|enc:0"
        << Adhoc + "@2 TKIP/AES@0 keys=0000 wep=000000 wpa=11 g=11 limit=10 10 10 10";
    QTest::newRow("WEP after NONE: WEP layout")
        << "enc:1" << Infra + "@0 NONE/WEP@1 " + wep + " limit=10 10 10 10";
    // A model pick takes the limit from the format in force, 10 for format 0 and 26 for format 1,
    // and does not reset the format.
    QTest::newRow("format 26, then a model pick keeps 26")
        << "format:1|model:0" << Infra + "@0 NONE/WEP@1 " + wep + " limit=26 26 26 26";
    // A format pick sets the limit of all four edits even while the key group is off, and it turns
    // nothing on.
    QTest::newRow("format 5 ASCII")
        << "format:2" << Infra + "@0 NONE/WEP@0 keys=0000 wep=000000 wpa=00 g=11 limit=5 5 5 5";
    QTest::newRow("format 13 ASCII")
        << "format:3" << Infra + "@0 NONE/WEP@0 keys=0000 wep=000000 wpa=00 g=11 limit=13 13 13 13";
    // Leaving the WEP layout takes the check off radio 1, as the other WPA rows show with
    // keys=0000, but not off radio 3. A key can thus stay selected while its group is disabled,
    // which checksSelectedKeyLength() also covers.
    QTest::newRow("radio 3 stays through WPAPSK")
        << "model:0|radio:3|auth:3"
        << Infra + "@3 TKIP/AES@0 keys=0010 wep=000000 wpa=11 g=11 limit=10 10 10 10";
    // Unlike a pick of WPAPSK or NONE, a model pick moves the selection from radio 3 back to radio
    // 1.
    QTest::newRow("radio 3 cleared by a model pick")
        << "model:0|radio:3|model:0" << Infra + "@0 NONE/WEP@1 " + wep + " limit=10 10 10 10";
    QTest::newRow("radio 3 stays through NONE")
        << "model:0|radio:3|enc:0"
        << Infra + "@0 NONE/WEP@0 keys=0010 wep=000000 wpa=00 g=11 limit=10 10 10 10";
    // Only WEPGroup and GroupBox7 lose their own flag: wep goes from 111111 to 011111 and g from
    // 11 to 01. The edits are unusable because their group is off, not because they were switched.
    QTest::newRow("Disable keeps the controls' own flags and GroupBox2")
        << "model:0|format:2|disable"
        << Infra + "@0 NONE/WEP@1 keys=1000 wep=011111 wpa=00 g=01 limit=5 5 5 5";
    // Active may not simply turn the key groups on again: it has to follow the encryption in
    // force. With NONE neither comes on; the next two rows do the same for WPA and WEP.
    QTest::newRow("Disable, Active with NONE: both groups off")
        << "model:0|enc:0|disable|active"
        << Infra + "@0 NONE/WEP@0 keys=0000 wep=000000 wpa=00 g=11 limit=10 10 10 10";
    QTest::newRow("Disable, Active with WPAPSK: only WPA")
        << "auth:3|disable|active"
        << Infra + "@3 TKIP/AES@0 keys=0000 wep=000000 wpa=11 g=11 limit=10 10 10 10";
    QTest::newRow("Disable, Active with SHARED/WEP: only WEP")
        << "auth:1|disable|active" << Infra + "@1 NONE/WEP@1 " + wep + " limit=10 10 10 10";
}

void WirelessPageTest::followsPicks()
{
    QFETCH(QString, steps);
    WirelessFixture f;
    f.openPage();
    play(f, steps);
    QTEST(pageState(f), "state");
    // Picks alone raise no message, even though the keys are still empty.
    QVERIFY(f.presenter.messages.isEmpty());
}

// Lowering the limit below a key already typed keeps the key; only further
// typing stops, and deleting makes room again.
void WirelessPageTest::typingLimitLeavesLongerText()
{
    WirelessFixture f;
    f.openPage();
    // The model pick turns the key edit on and format 1 sets the limit to 26. QLineEdit's own
    // setMaxLength() would not keep this rule, because it cuts text that is already too long.
    play(f, QStringLiteral("model:0|format:1"));
    QLineEdit* key = f.keyEdit(1);
    const QString key26 = QStringLiteral("0123456789abcdef0123456789");
    // 28 characters are typed; the 26 of the key go in, X and Y are refused.
    QTest::keyClicks(key, key26 + QStringLiteral("XY"));
    QCOMPARE(key->text(), key26);

    play(f, QStringLiteral("format:0"));
    QCOMPARE(key->text(), key26);
    QTest::keyClicks(key, QStringLiteral("Z"));
    QCOMPARE(key->text(), key26);

    // Nine characters leave room for one under the limit of 10: the 9 is taken, A and B are not.
    key->setText(QStringLiteral("012345678"));
    QTest::keyClicks(key, QStringLiteral("9AB"));
    QCOMPARE(key->text(), QStringLiteral("0123456789"));
    QTest::keyClick(key, Qt::Key_Backspace);
    QCOMPARE(key->text(), QStringLiteral("012345678"));
    // A typed character replaces the selection, so the limit has to be judged on the text without
    // the selected part.
    key->selectAll();
    QTest::keyClicks(key, QStringLiteral("A"));
    QCOMPARE(key->text(), QStringLiteral("A"));
}

void WirelessPageTest::recordsLeftKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("format");
    // Mode 4 is the state before a format is recorded. A key that is long enough gets its type
    // from the format, 0 under format 0 and 1 under formats 2 and 3; a short one keeps the type it
    // had.
    QTest::addColumn<QString>("before"); // type,text,mode recorded earlier
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");

    // An empty key gives the message but leaves type and mode alone. With mode 4 still there,
    // CollectKeyProblems() finds nothing to report for it.
    QTest::newRow("empty key 1 under format 0") << 1 << 0 << "0,,4"
                                                << ""
                                                << "Password 1 can not less 10 "
                                                << "0,,4";
    QTest::newRow("short key 2 under format 1") << 2 << 1 << "0,,4"
                                                << "abc"
                                                << "password 2 can not less 26 "
                                                << "0,abc,1";
    // Format 0 would give type 0, but four characters do not pass, so type 1 stays while text and
    // mode are replaced.
    QTest::newRow("short key 3 keeps its old type") << 3 << 0 << "1,abcde,2"
                                                    << "abcd"
                                                    << "Password 3 can not less 10 "
                                                    << "1,abcd,0";
    QTest::newRow("key 4 of 13 under format 3") << 4 << 3 << "0,,4"
                                                << "abcdefghijklm"
                                                << ""
                                                << "1,abcdefghijklm,3";
    // Blanks count towards the length, so five of them pass format 2 and set type 1. A key of
    // nothing but blanks does not set the mode, which stays 4.
    QTest::newRow("five blanks pass format 2, no format recorded") << 1 << 2 << "0,,4"
                                                                   << "     "
                                                                   << ""
                                                                   << "1,     ,4";
    // A format asks for a least length only: 26 characters pass format 0, which needs 10, and the
    // type changes from 1 to 0.
    QTest::newRow("longer than the format passes") << 2 << 0 << "1,,4"
                                                   << "0123456789abcdef0123456789"
                                                   << ""
                                                   << "0,0123456789abcdef0123456789,0";
    // The text is cleared while mode 0 of the earlier record stays. This very record, 0,,0, is
    // what CollectKeyProblems() reports as p1=0.
    QTest::newRow("key 1 emptied after a record") << 1 << 0 << "0,0123456789,0"
                                                  << ""
                                                  << "Password 1 can not less 10 "
                                                  << "0,,0";
    // With its blanks the key has four characters, one too few. It is recorded untrimmed, and the
    // mode is set because the key is more than blanks.
    QTest::newRow("short key 4 under format 2") << 4 << 2 << "0,,4"
                                                << " ab "
                                                << "Password 4 can not less 5 "
                                                << "0, ab ,2";
}

// The key is left by moving the focus to the next control, as the user does.
void WirelessPageTest::recordsLeftKey()
{
    QFETCH(int, key);
    QFETCH(int, format);
    QFETCH(QString, before);
    QFETCH(QString, text);
    WirelessFixture f;
    f.openPage();
    play(f, QStringLiteral("model:0|radio:2"));
    f.list(QStringLiteral("PasswordModeCob"))->setCurrentIndex(format);
    setRecords(f.keyRecords(), key, before);
    QLineEdit* edit = f.keyEdit(key);
    edit->setText(text);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    f.edit(QStringLiteral("WirelessNetEdt"))->setFocus();
    QTRY_VERIFY(!edit->hasFocus());

    QFETCH(QString, message);
    QCOMPARE(f.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(f.presenter.messages.first().kind, platform::MessageKind::Information);
    QTEST(recordsText(f.keyRecords(), key), "after");
    // The focus goes where the user sent it.
    QVERIFY(f.edit(QStringLiteral("WirelessNetEdt"))->hasFocus());
}

void WirelessPageTest::checksPassphraseOnLeave_data()
{
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QStringList>("messages");
    // Eight is the least length: 7 characters give the message, 8 give none.
    QTest::newRow("7 characters") << "1234567" << QStringList{"can not less 8 "};
    QTest::newRow("empty") << "" << QStringList{"can not less 8 "};
    QTest::newRow("8 characters") << "12345678" << QStringList{};
}

void WirelessPageTest::checksPassphraseOnLeave()
{
    QFETCH(QString, passphrase);
    WirelessFixture f;
    f.openPage();
    // WPAPSK turns the passphrase edit on; in the WEP and no-key layouts it is disabled and could
    // not take the focus.
    play(f, QStringLiteral("auth:3"));
    QLineEdit* edit = f.edit(QStringLiteral("WAPpasswordEdit"));
    edit->setText(passphrase);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    f.edit(QStringLiteral("WirelessNetEdt"))->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    QTEST(f.messageTexts(), "messages");
}

// A check's message takes the focus away; when the focus then comes back to
// the field (as it does when a box closes), the field it left from must not
// run its own check, or the two would pull the focus back and forth. Focus
// lost to another window runs no check at all.
void WirelessPageTest::leaveChecksDoNotBounce()
{
    WirelessFixture f;
    f.openPage();
    play(f, QStringLiteral("model:0"));
    QLineEdit* key1 = f.keyEdit(1);
    QLineEdit* key2 = f.keyEdit(2);
    // Key 1 is left empty, and its message sends the focus back from key 2, which is empty too. If
    // key 2 were checked then, a second message would follow and this handler would run again.
    f.presenter.onPresent = [&](const platform::Message&) { key1->setFocus(); };
    key1->setFocus();
    QTRY_VERIFY(key1->hasFocus());
    key2->setFocus();
    QTRY_VERIFY(key1->hasFocus());
    QCOMPARE(f.messageTexts(), QStringList{"Password 1 can not less 10 "});

    // Key 1 is still empty and still has the focus, so a check run on the change of window would
    // show up as a message at once.
    f.presenter.onPresent = nullptr;
    f.presenter.messages.clear();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(f.messageTexts(), QStringList{});
}

void WirelessPageTest::collectsKeyProblems_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("records"); // per key: type,text,mode
    // Modes 0 to 3 ask for 10, 26, 5 and 13 characters, and mode 4 is not checked. A problem is
    // written as the key and its recorded mode: p1=0 is key 1 too short for mode 0.
    QTest::addColumn<QStringList>("problems");

    const QString empty = QStringLiteral("0,,4");
    QTest::newRow("nothing recorded")
        << "model:0" << QStringList{empty, empty, empty, empty} << QStringList{};
    QTest::newRow("key 1 emptied under format 0")
        << "model:0" << QStringList{"0,,0", empty, empty, empty} << QStringList{"p1=0"};
    // Key 1 has 4 of 5 characters, key 2 has just 5, key 3 has 3 of 13 and key 4 has no mode, so
    // keys 1 and 3 are listed.
    QTest::newRow("keys 1 and 3 in key order")
        << "model:0" << QStringList{"0,abcd,2", "1,abcde,2", "0,abc,3", empty}
        << QStringList{"p1=2", "p3=3"};
    // Recorded mode 1 asks for 26 characters and the text has exactly 26.
    QTest::newRow("judged by the recorded format, not the current one")
        << "model:0|format:0" << QStringList{"0,0123456789abcdef0123456789,1", empty, empty, empty}
        << QStringList{};
    QTest::newRow("key 4 too") << "model:0" << QStringList{empty, empty, empty, "0,0123,1"}
                               << QStringList{"p4=1"};
    // Under WEP these records would give p1=0 and p2=0. Here the WEP group is off, so they count
    // for nothing; the next two rows switch it off in other ways.
    QTest::newRow("WPA layout: empty")
        << "auth:3" << QStringList{"0,,0", "0,,0", empty, empty} << QStringList{};
    QTest::newRow("no-key layout: empty")
        << "" << QStringList{"0,,0", empty, empty, empty} << QStringList{};
    QTest::newRow("Disable: empty")
        << "model:0|disable" << QStringList{"0,,0", empty, empty, empty} << QStringList{};
}

void WirelessPageTest::collectsKeyProblems()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, records);
    WirelessFixture f;
    TLinkset& window = f.openPage();
    play(f, steps);
    for (int key = 1; key <= 4; ++key)
        setRecords(f.keyRecords(), key, records[key - 1]);
    window.wirelessPage().KeyProblems = QStringList{"left over"};
    window.wirelessPage().CollectKeyProblems();
    QTEST(window.wirelessPage().KeyProblems, "problems");

    // The group's own flag counts, not its parents'.
    f.control(QStringLiteral("TabSheet2"))->setEnabled(false);
    window.wirelessPage().CollectKeyProblems();
    QTEST(window.wirelessPage().KeyProblems, "problems");
}

void WirelessPageTest::checksSelectedKeyLength_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("stops");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focusKey"); // 0: focus not moved

    const QStringList nine{"012345678", "", "", ""};
    // No radio is checked on a fresh page, so there is no key to judge and nine characters pass.
    QTest::newRow("no key radio") << "format:0" << nine << false << "" << 0;
    QTest::newRow("key 1 of 9 under format 0")
        << "model:0" << nine << true << "can not less 10 " << 1;
    QTest::newRow("key 3 of 26 under format 1")
        << "model:0|format:1|radio:3" << QStringList{"", "", "0123456789abcdef0123456789", ""}
        << false << "" << 0;
    // Key 2 has 4 of 5 characters; the message names the length of the format, and the focus goes
    // to the edit of the selected key.
    QTest::newRow("key 2 short under format 2")
        << "model:0|format:2|radio:2" << QStringList{"", "abcd", "", ""} << true
        << "can not less 5 " << 2;
    // Keys 1 to 3 are too short as well, but only the selected key counts, and an empty one is as
    // short as any other.
    QTest::newRow("empty key 4 under format 3")
        << "model:0|format:3|radio:4" << QStringList{"abc", "abc", "abc", ""} << true
        << "can not less 13 " << 4;
    QTest::newRow("long key passes")
        << "model:0" << QStringList{"0123456789abc", "", "", ""} << false << "" << 0;
    // Radio 3 stays checked in the WPA layout and still takes part; its edit
    // cannot take the focus there.
    QTest::newRow("radio left checked under WPA")
        << "model:0|radio:3|auth:3" << QStringList{"", "", "abc", ""} << true << "can not less 10 "
        << 0;
}

void WirelessPageTest::checksSelectedKeyLength()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, keys);
    QFETCH(int, focusKey);
    WirelessFixture f;
    TLinkset& window = f.openPage();
    play(f, steps);
    for (int key = 1; key <= 4; ++key)
        f.keyEdit(key)->setText(keys[key - 1]);
    QWidget* start = f.control(QStringLiteral("SetBitB"));
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());

    QTEST(window.wirelessPage().CheckWepKeyLengths(), "stops");
    QFETCH(QString, message);
    QCOMPARE(f.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QWidget* expectedFocus = focusKey ? f.keyEdit(focusKey) : start;
    QTRY_COMPARE(QApplication::focusWidget(), expectedFocus);
}

void WirelessPageTest::masksSecretsExceptWhileEdited()
{
    WirelessFixture f;
    f.openPage();
    play(f, QStringLiteral("model:0"));
    QLineEdit* key = f.keyEdit(1);
    // Text set from code does not count as editing, so it is masked at once, while text() still
    // gives the real key.
    key->setText(QStringLiteral("abcde"));
    QVERIFY(key->displayText() != key->text());
    for (const QString& name :
         {QStringLiteral("WepPasswordEdt1"), QStringLiteral("WepPasswordEdt2"),
          QStringLiteral("WepPasswordEdt3"), QStringLiteral("WepPasswordEdt4"),
          QStringLiteral("WAPpasswordEdit")})
        QCOMPARE(f.edit(name)->echoMode(), QLineEdit::PasswordEchoOnEdit);
}

QTEST_MAIN(WirelessPageTest)
#include "tst_wireless_page.moc"
