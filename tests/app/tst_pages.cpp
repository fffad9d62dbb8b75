// SPDX-License-Identifier: GPL-3.0-or-later
// The modem and connection pages as the user works them: key filters, the
// redial limits, the server switch and the choice of server or link kind.

#include "accessibility_check.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QTabWidget>

using namespace app;

// Each slot builds its own WindowFixture, so no row inherits text, focus or messages from an
// earlier one. Qt Test pairs a slot with its _data twin by name and runs it once for each row.
// Input goes in through simulated keys and clicks or direct widget calls, and results are read
// back from the widgets and from the messages that the fixture's presenter collected.
class PagesTest : public QObject
{
    Q_OBJECT

  private slots:
    void filtersTypedKeys_data();
    void filtersTypedKeys();
    void limitsRedialValues_data();
    void limitsRedialValues();
    void reportsRedialTextThatIsNoNumber_data();
    void reportsRedialTextThatIsNoNumber();
    void switchesAuthServerGroup_data();
    void switchesAuthServerGroup();
    void switchesServerAddressKind();
    void showsApnOnUserPickOnly();
    void switchesLinkKind_data();
    void switchesLinkKind();
    void namesEveryInputForScreenReaders();

  private:
    // Opens a shown, active window with every field of the pages usable.
    TLinkset& openActive(WindowFixture& fixture);
};

TLinkset& PagesTest::openActive(WindowFixture& fixture)
{
    TLinkset& window = fixture.open();
    window.show();
    window.activateWindow();
    // A miss is only a warning, because QVERIFY returns without a value and so cannot be used in a
    // function that returns a reference. The test then goes on, and its later checks decide the
    // result.
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("window did not become active");
    // While this box is clear its group is unusable, as switchesAuthServerGroup checks, and keys
    // sent to fields such as Edit2 or CMBKeep would be lost.
    fixture.control<QCheckBox>(QStringLiteral("CBAuthServer"))->setChecked(true);
    return window;
}

// Keys to type: plain characters as they are, and
// '\b' backspace, '<' left arrow, '^' Ctrl+V.
static void typeKeys(QWidget* field, const QString& keys)
{
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (key == u'<')
            QTest::keyClick(field, Qt::Key_Left);
        else if (key == u'^')
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(field, key.toLatin1());
    }
}

// The start text is applied to line edits alone. For the list rows it is left empty, and the
// expected value is the one the list already had when the window opened.
void PagesTest::filtersTypedKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    QTest::newRow("port keeps digits and dots") << "EDTPort"
                                                << ""
                                                << "1a2.b3 -"
                                                << "12.3";
    QTest::newRow("port backspace") << "EDTPort"
                                    << ""
                                    << "12\b"
                                    << "1";
    // The arrow has to get through the filter: after "12" it puts the cursor between the digits,
    // so the 3 lands there and gives "132". If the arrow were dropped, the result would be "123".
    QTest::newRow("port arrows move") << "EDTPort"
                                      << ""
                                      << "12<3"
                                      << "132";
    // The clipboard holds "99", which is all digits, so a filter that looked at the pasted
    // characters alone would let it in and show "199". The row expects the shortcut itself to be
    // dropped.
    QTest::newRow("port keyboard paste dropped") << "EDTPort"
                                                 << "1"
                                                 << "^"
                                                 << "1";
    QTest::newRow("device number") << "EDTDeviceID"
                                   << ""
                                   << "4x.5"
                                   << "4.5";
    QTest::newRow("COM number") << "EDTCOMNum"
                                << ""
                                << "COM3"
                                << "3";
    QTest::newRow("baud rate") << "EDTBaudRate"
                               << ""
                               << "96,00"
                               << "9600";
    QTest::newRow("redial interval drops dots and signs") << "EdtRedialTimeInterval"
                                                          << ""
                                                          << "1.-+ 5"
                                                          << "15";
    // Here 7 is accepted and the letter dropped, so the backspace removes the 7 and the 3 stands
    // alone. Had the letter been accepted, the backspace would have removed it instead and left
    // "73".
    QTest::newRow("redial count backspace") << "EdtRedialCount"
                                            << ""
                                            << "7a\b3"
                                            << "3";
    QTest::newRow("redial count keyboard paste dropped") << "EdtRedialCount"
                                                         << ""
                                                         << "^"
                                                         << "";
    QTest::newRow("log period") << "EDTAutoUPT"
                                << ""
                                << "3.0x"
                                << "30";
    // The backspace deletes the starting 3, since setText leaves the cursor at the end. Then 4 and
    // 1 are accepted and the e is dropped, although it could belong to a number in exponent form.
    QTest::newRow("request interval") << "Edit2"
                                      << "3"
                                      << "\b4e1"
                                      << "41";
    QTest::newRow("time-out paste dropped") << "Edit3"
                                            << "10"
                                            << "^"
                                            << "10";
    // A Qt list normally jumps to an entry that begins with the typed letter. This row and the
    // three after it check that a letter leaves the selection alone, even where nothing is
    // selected yet, as the -1 for CMDChcekM shows.
    QTest::newRow("connect list ignores letters") << "CMBConnect"
                                                  << ""
                                                  << "N"
                                                  << "1";
    QTest::newRow("keep-alive list ignores letters") << "CMBKeep"
                                                     << ""
                                                     << "n"
                                                     << "1";
    QTest::newRow("check mode list ignores letters") << "CMDChcekM"
                                                     << ""
                                                     << "LG"
                                                     << "-1";
    QTest::newRow("modem list ignores letters") << "CMBModem"
                                                << ""
                                                << "g"
                                                << "0";
}

void PagesTest::filtersTypedKeys()
{
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    WindowFixture fixture;
    openActive(fixture);
    // Set before typing so that a paste that got through would be seen: "99" passes as a number,
    // and none of the paste rows expects it.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QWidget* target = fixture.control(field);
    // Some fields start out disabled because of the link kind, such as the COM number under
    // TCP/IP, and a disabled widget ignores keys. Enabling it here lets the filter be tested
    // without switching the link first.
    target->setEnabled(true);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->setText(start);

    typeKeys(target, keys);

    QCOMPARE(shownValue(target), expected);
    // Rejected keys must vanish silently, without a message to the user.
    QCOMPARE(fixture.messageTexts(), QStringList());
}

// An empty message means that the row expects no message at all. The field textAtMessage is what
// the edit shows at the moment the message appears, and finalText is what it shows after the last
// key.
void PagesTest::limitsRedialValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("textAtMessage");
    QTest::addColumn<QString>("finalText");

    const QString interval = QStringLiteral("RedialTimeInterval not can exceed 60 minute");
    const QString count = QStringLiteral("RedialCount not can exceed 10 ");
    // The limit is tested after each key: 6 passes, then 61 is above 60 and raises the message
    // once. The value is reported but not removed, so the text stays "61".
    QTest::newRow("interval 6 then 1") << "EdtRedialTimeInterval"
                                       << "61" << interval << "61"
                                       << "61";
    QTest::newRow("interval 60 allowed") << "EdtRedialTimeInterval"
                                         << "60"
                                         << ""
                                         << ""
                                         << "60";
    QTest::newRow("count 10 allowed") << "EdtRedialCount"
                                      << "10"
                                      << ""
                                      << ""
                                      << "10";
    QTest::newRow("count 100") << "EdtRedialCount"
                               << "100" << count << "100"
                               << "100";
    // The second key makes 11, which is above 10, so the message appears and the whole text
    // becomes selected. The 5 then replaces the selection instead of making "115", and 5 is within
    // the limit, so there is no second message.
    QTest::newRow("next digit replaces the selection") << "EdtRedialCount"
                                                       << "115" << count << "11"
                                                       << "5";
    // The second 9 raises the message and selects "99". The first backspace clears the whole
    // selection and the second finds an empty field; neither the empty text nor the extra key may
    // raise anything.
    QTest::newRow("clearing raises nothing more") << "EdtRedialTimeInterval"
                                                  << "99\b\b" << interval << "99"
                                                  << "";
}

void PagesTest::limitsRedialValues()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, textAtMessage);
    QFETCH(QString, finalText);
    WindowFixture fixture;
    TLinkset& window = openActive(fixture);
    auto* edit = fixture.control<QLineEdit>(field);
    // Focus is parked on another field first. Simulated keys do not move it, so finding it on the
    // edit afterwards shows that the page put it there along with the message.
    fixture.control(QStringLiteral("EDTNum"))->setFocus();
    QStringList seenTexts;
    // This runs while the message is being presented, before the next key is sent, and so catches
    // a text that later keys replace, such as "11" in the row that ends with "5".
    fixture.presenter.onPresent = [&](const platform::Message&) { seenTexts << edit->text(); };

    typeKeys(edit, keys);

    QCOMPARE(fixture.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(seenTexts, textAtMessage.isEmpty() ? QStringList() : QStringList{textAtMessage});
    QCOMPARE(edit->text(), finalText);
    if (!message.isEmpty()) {
        // Reading the first message needs no check for an empty list, because the comparison above
        // has already left the function if the count was wrong.
        QCOMPARE(fixture.presenter.messages.front().kind, platform::MessageKind::Plain);
        QCOMPARE(window.focusWidget(), edit);
    }
    // This holds for the rows that end on the rejected number, "61" and "100", where the whole
    // text must be left selected for retyping. In the other rows later keys have used up the
    // selection, or there was no message.
    if (finalText == textAtMessage)
        QCOMPARE(edit->selectedText(), finalText);
}

void PagesTest::reportsRedialTextThatIsNoNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("pasted letters") << "1x"
                                    << "'1x' is not a valid integer value";
    // The text consists of digits only, but 99999999999 is above 2147483647, the largest 32-bit
    // signed integer, so it gets the same error as letters do rather than the limit message.
    QTest::newRow("too large for an integer") << "99999999999"
                                              << "'99999999999' is not a valid integer value";
    // An empty field counts as not yet filled in and raises no error, otherwise clearing it to
    // type a new number would interrupt the user.
    QTest::newRow("empty") << ""
                           << "";
}

void PagesTest::reportsRedialTextThatIsNoNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    WindowFixture fixture;
    openActive(fixture);
    auto* edit = fixture.control<QLineEdit>(QStringLiteral("EdtRedialCount"));
    // A valid value goes in first so that the next call is a real change. QLineEdit emits
    // textChanged only when the text differs, and the empty row would otherwise set an empty text
    // over a possibly empty one and test nothing.
    edit->setText(QStringLiteral("5"));

    // Setting the text from code bypasses the key filter, which would have stopped the x, and so
    // reaches the number check as a paste by other means would.
    edit->setText(text);

    QCOMPARE(fixture.messageTexts(), error.isEmpty() ? QStringList() : QStringList{error});
    if (!error.isEmpty())
        QCOMPARE(fixture.presenter.messages.front().kind, platform::MessageKind::Error);
    // The bad text is left in place for the user to correct; the page neither clears it nor goes
    // back to the 5.
    QCOMPARE(edit->text(), text);
}

void PagesTest::switchesAuthServerGroup_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("groupState");
    // A palette role travels as an int and is cast back in the test, where it picks the colour out
    // of the application's palette.
    QTest::addColumn<int>("colourRole");

    QTest::newRow("checked: usable, window colour") << true << "on" << int(QPalette::Base);
    QTest::newRow("cleared: unusable, button face") << false << "off" << int(QPalette::Button);
}

void PagesTest::switchesAuthServerGroup()
{
    QFETCH(bool, checked);
    QFETCH(QString, groupState);
    QFETCH(int, colourRole);
    WindowFixture fixture;
    openActive(fixture);
    auto* box = fixture.control<QCheckBox>(QStringLiteral("CBAuthServer"));
    // Start from the opposite state, so that the single click below ends in the wanted one and the
    // change comes through the user's path.
    box->setChecked(!checked);

    QTest::mouseClick(box, Qt::LeftButton);

    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(usability(fixture.control(QStringLiteral("GBAuthServer"))), groupState);
    // WA_ForceDisabled is set on a widget that was disabled itself, not on one that is merely
    // inside a disabled parent. Testing isEnabled would also pass on the group's state alone and
    // say nothing about the radio buttons.
    for (const char* radio : {"RadioButton3", "RadioButton4"})
        QCOMPARE(!fixture.control(radio)->testAttribute(Qt::WA_ForceDisabled), checked);
    const QColor expected = QGuiApplication::palette().color(QPalette::ColorRole(colourRole));
    for (const char* field : {"CMBKeep", "EDTAutoUPT", "CMDChcekM", "Edit2", "Edit3", "URLEdit",
                              "AuthServerIPEdt", "DNSIPEdit"})
        QCOMPARE(fixture.control(field)->palette().color(QPalette::Base), expected);
}

void PagesTest::switchesServerAddressKind()
{
    WindowFixture fixture;
    openActive(fixture);
    auto* address = fixture.control<QLineEdit>(QStringLiteral("AuthServerIPEdt"));
    // A known address is entered before switching, so that the last check can tell that hiding the
    // field did not clear it.
    address->setText(QStringLiteral("127.0.0.1"));

    QTest::mouseClick(fixture.control(QStringLiteral("RadioButton4")), Qt::LeftButton);
    for (const char* shown : {"Label22", "Label23", "URLEdit", "DNSIPEdit"})
        QVERIFY2(fixture.control(shown)->isVisible(), shown);
    for (const char* hidden : {"Label19", "AuthServerIPEdt"})
        QVERIFY2(!fixture.control(hidden)->isVisible(), hidden);

    // Let the group lay out its newly shown rows, as it has long done before
    // any user could click again.
    QCoreApplication::processEvents();
    QTest::mouseClick(fixture.control(QStringLiteral("RadioButton3")), Qt::LeftButton);
    for (const char* shown : {"Label19", "AuthServerIPEdt"})
        QVERIFY2(fixture.control(shown)->isVisible(), shown);
    for (const char* hidden : {"Label22", "Label23", "URLEdit", "DNSIPEdit"})
        QVERIFY2(!fixture.control(hidden)->isVisible(), hidden);
    QCOMPARE(address->text(), QStringLiteral("127.0.0.1"));
}

void PagesTest::showsApnOnUserPickOnly()
{
    WindowFixture fixture;
    openActive(fixture);
    auto* modem = fixture.control<QComboBox>(QStringLiteral("CMBModem"));
    QWidget* apn = fixture.control(QStringLiteral("APNEdit"));
    QWidget* label = fixture.control(QStringLiteral("Label21"));
    // Both start out hidden, so that a later show can come only from the list's handler.
    apn->hide();
    label->hide();

    // Setting the index from code does not emit activated, the signal Qt keeps for a pick by the
    // user, so loading settings into the list must not bring up the APN field.
    modem->setCurrentIndex(0);
    // isHidden reads the widget's own hide flag and does not depend on which tab is in front,
    // unlike isVisible.
    QVERIFY(apn->isHidden());

    emit modem->activated(0);
    QVERIFY(!apn->isHidden());
    QVERIFY(!label->isHidden());
}

// The clicks are the radio buttons to press in order. The return rows press both, because TCP/IP
// must be restored after a real switch to RS232 and not just found as the window opened. The
// device number stays usable under both kinds.
void PagesTest::switchesLinkKind_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const QStringList serial{QStringLiteral("RadioButton2")};
    QTest::newRow("RS232: address off") << serial << "EDTIP"
                                        << "off";
    QTest::newRow("RS232: port off") << serial << "EDTPort"
                                     << "off";
    QTest::newRow("RS232: COM prefix on") << serial << "Edit1"
                                          << "on";
    QTest::newRow("RS232: COM number on") << serial << "EDTCOMNum"
                                          << "on";
    QTest::newRow("RS232: baud rate on") << serial << "EDTBaudRate"
                                         << "on";
    QTest::newRow("RS232: device number on") << serial << "EDTDeviceID"
                                             << "on";
    const QStringList back{QStringLiteral("RadioButton2"), QStringLiteral("RadioButton1")};
    QTest::newRow("back to TCP/IP: address on") << back << "EDTIP"
                                                << "on";
    QTest::newRow("back to TCP/IP: port on") << back << "EDTPort"
                                             << "on";
    QTest::newRow("back to TCP/IP: COM prefix off") << back << "Edit1"
                                                    << "off";
    QTest::newRow("back to TCP/IP: baud rate off") << back << "EDTBaudRate"
                                                   << "off";
    QTest::newRow("back to TCP/IP: device number on") << back << "EDTDeviceID"
                                                      << "on";
}

void PagesTest::switchesLinkKind()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    WindowFixture fixture;
    openActive(fixture);
    // Tabs count from 0, so this brings the second one to the front before the clicks, as a user
    // would have it.
    fixture.control<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentIndex(1);

    for (const QString& radio : clicks)
        QTest::mouseClick(fixture.control(radio), Qt::LeftButton);

    QCOMPARE(usability(fixture.control(field)), expected);
    // Whichever link kind is chosen, "COM" is a fixed prefix: it is switched on and off with the
    // serial fields, but the user cannot edit it.
    QVERIFY(fixture.control<QLineEdit>(QStringLiteral("Edit1"))->isReadOnly());
    QCOMPARE(fixture.control<QLineEdit>(QStringLiteral("Edit1"))->text(), QStringLiteral("COM"));
}

// A screen reader announces a control by its accessible name; the object
// names are the form's internal ones ("EDTpsw"), so each input needs a name
// of its own, in words, and no two seen together may share one. A page is
// seen on its own: "RS232" on the connection page and on the wireless page
// are each named by what they show.
void PagesTest::namesEveryInputForScreenReaders()
{
    WindowFixture fixture;
    TLinkset& window = fixture.open();
    window.wirelessPage().wirelessForm(); // built on first use; its inputs count too
    QStringList unnamed;
    QHash<QString, QString> owners; // "page/name" -> control
    QStringList shared;
    for (QWidget* input : window.findChildren<QWidget*>()) {
        const bool isInput = qobject_cast<QLineEdit*>(input) || qobject_cast<QComboBox*>(input) ||
                             qobject_cast<QAbstractButton*>(input);
        // Parts that Qt builds inside a control (a list's own edit) are not the form's.
        if (!isInput || input->objectName().isEmpty() || input->objectName().startsWith("qt_"))
            continue;
        const QString name = quillon::testing::spokenName(input);
        // Climb to the nearest parent whose name starts with "TabSheet", or to the top-level
        // window for an input outside the tabs. That name is the first half of the key, so equal
        // spoken names clash only within one page.
        QWidget* page = input->parentWidget();
        while (page && page->parentWidget() && !page->objectName().startsWith("TabSheet"))
            page = page->parentWidget();
        const QString seenTogether = page->objectName() + "/" + name;
        if (name.isEmpty())
            unnamed << input->objectName();
        else if (owners.contains(seenTogether))
            shared << owners[seenTogether] + "/" + input->objectName();
        else
            owners.insert(seenTogether, input->objectName());
    }
    QCOMPARE(unnamed, QStringList());
    QCOMPARE(shared, QStringList());
}

QTEST_MAIN(PagesTest)
#include "tst_pages.moc"
