// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the main window: what options.ini puts into the controls, the
// protected modem password, the window frame and the hidden wireless tab.

#include "window_fixture.h"

#include "platform/Secrets.h"

#include <QApplication>
#include <QTabWidget>

using namespace app;

// Opens the main window on a chosen options.ini text and checks what the restore leaves behind:
// values, enabled and hidden states, messages, window frame and the late-built wireless page. Qt
// Test pairs a slot with the one of the same name ending in _data, runs that first and then calls
// the test once per row. Each run makes its own WindowFixture, so no settings, key file or
// messages pass from one row to the next. The config has to be written before open(), because
// opening is what restores it, while a message tied to showing the window can only be checked
// after show(). Controls are looked up by object name and read back as plain strings, so one test
// body serves edits, combo boxes and radio buttons alike.
class RestoreTest : public QObject
{
    Q_OBJECT

  private slots:
    void restoresValue_data();
    void restoresValue();
    void followsRestoredChoices_data();
    void followsRestoredChoices();
    void stopsAtBadNumber_data();
    void stopsAtBadNumber();
    void revealsModemPassword_data();
    void revealsModemPassword();
    void storesModemPasswordProtected();
    void savesLinkSettings();
    void framesWindow();
    void hidesWirelessTabOnEveryShow();
    void buildsWirelessPageWhenFirstShown();
    void designsWirelessPage_data();
    void designsWirelessPage();
};

// Expected values are the strings shownValue() gives: the text of an edit, the index of a combo
// box with -1 for no selection, and "checked" or "unchecked" for a button. The first rows fix the
// defaults without a file, the later ones set only the keys that matter to the one control they
// read.
void RestoreTest::restoresValue_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");

    // A default-made QString is null, while a row streaming "" stores an empty string that is not
    // null. Replacing this variable by "" would turn the rows below into tests of an empty file.
    const QString noFile; // null: no options.ini at all
    QTest::newRow("no file: address") << noFile << "EDTIP"
                                      << "192.168.1.201";
    QTest::newRow("no file: port") << noFile << "EDTPort"
                                   << "4370";
    QTest::newRow("no file: device number") << noFile << "EDTDeviceID"
                                            << "1";
    QTest::newRow("no file: COM number") << noFile << "EDTCOMNum"
                                         << "1";
    QTest::newRow("no file: baud rate is 57600, not the designed one") << noFile << "EDTBaudRate"
                                                                       << "57600";
    QTest::newRow("no file: modem type GPRS") << noFile << "CMBModem"
                                              << "0";
    QTest::newRow("no file: connect modem Y") << noFile << "CMBConnect"
                                              << "1";
    QTest::newRow("no file: redial interval emptied") << noFile << "EdtRedialTimeInterval"
                                                      << "";
    // A missing key writes an empty text over the designed one. The designed count is 14, which
    // shows only when the restore stops before reaching this key, as in stopsAtBadNumber_data().
    QTest::newRow("no file: redial count emptied") << noFile << "EdtRedialCount"
                                                   << "";
    QTest::newRow("no file: server unchecked") << noFile << "CBAuthServer"
                                               << "unchecked";
    QTest::newRow("no file: check mode unselected") << noFile << "CMDChcekM"
                                                    << "-1";
    QTest::newRow("no file: TCP/IP") << noFile << "RadioButton1"
                                     << "checked";
    QTest::newRow("no file: IPType") << noFile << "RadioButton3"
                                     << "checked";

    QTest::newRow("address") << "locatIP=127.0.0.1"
                             << "EDTIP"
                             << "127.0.0.1";
    // A key that is present but has no value counts as missing here, so the default port comes
    // back and not an empty field.
    QTest::newRow("empty port") << "Port="
                                << "EDTPort"
                                << "4370";
    QTest::newRow("COM number") << "COMPort=7"
                                << "EDTCOMNum"
                                << "7";
    // Key names are matched without regard to case: the same setting is read as "BaudRate" in
    // savesLinkSettings().
    QTest::newRow("baud rate key in capitals") << "BAUDRATE=9600"
                                               << "EDTBaudRate"
                                               << "9600";
    // The stored number is not the list index: 2 selects index 0, and the next row's 3 selects
    // nothing. Writing the index back to the file unchanged would therefore not restore the same
    // choice.
    QTest::newRow("modem 2 is GPRS") << "~MODEM=2"
                                     << "CMBModem"
                                     << "0";
    QTest::newRow("modem 3 selects nothing") << "~MODEM=3"
                                             << "CMBModem"
                                             << "-1";
    // The value still fits a 32-bit int, so it is accepted as a number and must end as "no
    // selection" without a message. Arithmetic that subtracts from it before checking the range
    // would overflow.
    QTest::newRow("modem at the int minimum selects nothing") << "~MODEM=-2147483648"
                                                              << "CMBModem"
                                                              << "-1";
    QTest::newRow("connect modem N") << "ConnectMODEM=0"
                                     << "CMBConnect"
                                     << "0";
    QTest::newRow("connect modem outside the list") << "ConnectMODEM=2"
                                                    << "CMBConnect"
                                                    << "-1";
    QTest::newRow("APN") << "APN=internet"
                         << "APNEdit"
                         << "internet";
    QTest::newRow("redial interval") << "RedialTimeInterval=5"
                                     << "EdtRedialTimeInterval"
                                     << "5";
    // Restoring does not enforce the field's limit: 99 comes back as it was stored, neither cut
    // down nor reported.
    QTest::newRow("redial interval above its limit kept") << "RedialTimeInterval=99"
                                                          << "EdtRedialTimeInterval"
                                                          << "99";
    QTest::newRow("redial count above its limit kept") << "RedialCount=11"
                                                       << "EdtRedialCount"
                                                       << "11";
    // The value ends in '#', which has to survive reading the file and must not start a comment
    // there.
    QTest::newRow("dial number") << "ModemDialNumber=*99#"
                                 << "EDTNum"
                                 << "*99#";
    QTest::newRow("server 1 checks the box") << "~AuthServer=1"
                                             << "CBAuthServer"
                                             << "checked";
    // Only the exact value 1 checks the box. Unlike the modem index, "yes" is not converted to a
    // number, so it raises no message and simply leaves the box unchecked.
    QTest::newRow("server other than 1 leaves it") << "~AuthServer=yes"
                                                   << "CBAuthServer"
                                                   << "unchecked";
    QTest::newRow("server keys read with server 1") << "~AuthServer=1\nModemKeepLive=0"
                                                    << "CMBKeep"
                                                    << "0";
    // ~AuthServer decides whether the other server keys are looked at. With 1 the row above gets
    // index 0 from ModemKeepLive=0; with 0 the same line is passed over and the control keeps its
    // index 1.
    QTest::newRow("server keys ignored with server 0")
        << "~AuthServer=0\nModemKeepLive=0\nAutoUPLogTime=30"
        << "CMBKeep"
        << "1";
    QTest::newRow("server text ignored with server 0") << "~AuthServer=0\nAutoUPLogTime=30"
                                                       << "EDTAutoUPT"
                                                       << "60";
    // With server 1 the missing key empties the field, while in the row above server 0 leaves the
    // designed 60. Reading the server keys is thus not harmless when they are absent.
    QTest::newRow("missing server text emptied with server 1") << "~AuthServer=1"
                                                               << "EDTAutoUPT"
                                                               << "";
    QTest::newRow("check mode GPRS") << "~AuthServer=1\nAuthServerCheckMode=1"
                                     << "CMDChcekM"
                                     << "1";
    // The value holds an '=' of its own, so the line must be split at the first one: the key is
    // Auth_URL and the rest, "a.example?x=1", stays whole.
    QTest::newRow("server URL") << "~AuthServer=1\nAuth_URL=a.example?x=1"
                                << "URLEdit"
                                << "a.example?x=1";
    QTest::newRow("DNSType") << "RadioButtonAuthServerIPType=4"
                             << "RadioButton4"
                             << "checked";
    // 4 picks RadioButton4; a number that matches no button, such as 5, leaves the default
    // RadioButton3 checked and gives no message.
    QTest::newRow("unknown IP type keeps IPType") << "RadioButtonAuthServerIPType=5"
                                                  << "RadioButton3"
                                                  << "checked";
    QTest::newRow("RS232") << "RadioButtonconnectconfig=2"
                           << "RadioButton2"
                           << "checked";
}

void RestoreTest::restoresValue()
{
    QFETCH(QString, config);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    WindowFixture fixture;
    fixture.writeConfig(config);
    fixture.open();

    QCOMPARE(shownValue(fixture.control(control)), expected);
    // Holds for each row, so even odd input such as an index outside the list has to be taken
    // silently. Values that do raise a message belong in stopsAtBadNumber_data().
    QCOMPARE(fixture.messageTexts(), QStringList());
}

// Expected values are the strings usability() gives: "on" or "off" for enabled, followed by "
// hidden" when the control is hidden. The two are independent, so a control can be enabled and
// hidden at once.
void RestoreTest::followsRestoredChoices_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");

    const QString tcp = QStringLiteral("RadioButtonconnectconfig=1");
    QTest::newRow("TCP/IP: address usable") << tcp << "EDTIP"
                                            << "on";
    QTest::newRow("TCP/IP: COM prefix off") << tcp << "Edit1"
                                            << "off";
    QTest::newRow("TCP/IP: baud rate off") << tcp << "EDTBaudRate"
                                           << "off";
    QTest::newRow("TCP/IP: device number usable") << tcp << "EDTDeviceID"
                                                  << "on";
    // Link kind 2 swaps the two sets of controls: address and port go off, COM prefix, COM number
    // and baud rate come on. The device number is checked under both kinds because it must stay
    // usable in either.
    const QString serial = QStringLiteral("RadioButtonconnectconfig=2");
    QTest::newRow("RS232: address off") << serial << "EDTIP"
                                        << "off";
    QTest::newRow("RS232: port off") << serial << "EDTPort"
                                     << "off";
    QTest::newRow("RS232: COM prefix usable") << serial << "Edit1"
                                              << "on";
    QTest::newRow("RS232: COM number usable") << serial << "EDTCOMNum"
                                              << "on";
    QTest::newRow("RS232: baud rate usable") << serial << "EDTBaudRate"
                                             << "on";
    QTest::newRow("RS232: device number usable") << serial << "EDTDeviceID"
                                                 << "on";

    // The empty config leaves the defaults in force: server unchecked and IPType chosen. That is
    // why the address field below is shown but "off", while URL and DNS label are "off hidden".
    QTest::newRow("no server: group unusable") << ""
                                               << "GBAuthServer"
                                               << "off";
    QTest::newRow("no server: field unusable") << ""
                                               << "EDTAutoUPT"
                                               << "off";
    QTest::newRow("IPType: address shown") << ""
                                           << "AuthServerIPEdt"
                                           << "off";
    QTest::newRow("IPType: URL hidden") << ""
                                        << "URLEdit"
                                        << "off hidden";
    QTest::newRow("IPType: DNS label hidden") << ""
                                              << "Label23"
                                              << "off hidden";
    // Both keys are needed. The first makes the server group usable, the second exchanges the
    // address controls for URL and DNS; without the first, these rows would read "off" in place of
    // "on".
    const QString dns = QStringLiteral("~AuthServer=1\nRadioButtonAuthServerIPType=4");
    QTest::newRow("server: group usable") << dns << "GBAuthServer"
                                          << "on";
    QTest::newRow("DNSType: address hidden") << dns << "AuthServerIPEdt"
                                             << "on hidden";
    QTest::newRow("DNSType: address label hidden") << dns << "Label19"
                                                   << "on hidden";
    QTest::newRow("DNSType: URL shown") << dns << "URLEdit"
                                        << "on";
    QTest::newRow("DNSType: DNS shown") << dns << "DNSIPEdit"
                                        << "on";
}

// No button is clicked here: the restore alone has to bring the dependent controls into line with
// the choices it sets.
void RestoreTest::followsRestoredChoices()
{
    QFETCH(QString, config);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    WindowFixture fixture;
    fixture.writeConfig(config);
    fixture.open();

    QCOMPARE(usability(fixture.control(control)), expected);
}

// Rows for values that are not integers. What was restored before the bad key stays, and what
// comes after it keeps its designed value, so each row looks at a control on one side of the
// failure.
void RestoreTest::stopsAtBadNumber_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");

    QTest::newRow("modem index: earlier key restored")
        << "locatIP=127.0.0.2\n~MODEM=two\nAPN=internet"
        << "'two' is not a valid integer value"
        << "EDTIP"
        << "127.0.0.2";
    // The expected 14 is the designed count. It shows that the key was not handled at all:
    // handling it would have given 5, and treating it as missing would have emptied the field.
    QTest::newRow("modem index: later key skipped") << "~MODEM=two\nRedialCount=5"
                                                    << "'two' is not a valid integer value"
                                                    << "EdtRedialCount"
                                                    << "14";
    // RadioButtonconnectconfig=2 would check RadioButton2, but the failure at ConnectMODEM comes
    // first, so the window stays on TCP/IP.
    QTest::newRow("connect index: link kind not applied")
        << "ConnectMODEM=Y\nRadioButtonconnectconfig=2"
        << "'Y' is not a valid integer value"
        << "RadioButton1"
        << "checked";
    // The edit receives the text before the text is converted to a number, so the rejected "5m"
    // remains in the field.
    QTest::newRow("redial interval: the text stays") << "RedialTimeInterval=5m"
                                                     << "'5m' is not a valid integer value"
                                                     << "EdtRedialTimeInterval"
                                                     << "5m";
    // Only digits, but above 2147483647, the largest 32-bit int, so it is refused with the same
    // message as a word. The user name "me" after it never reaches its field.
    QTest::newRow("redial count too large for an integer")
        << "RedialCount=99999999999\nModemUserName=me"
        << "'99999999999' is not a valid integer value"
        << "EDTUserName"
        << "";
    // The server keys follow the same rule: AutoUPLogTime=30 is passed over after the bad
    // keep-alive index and the designed 60 remains.
    QTest::newRow("keep-alive index: later server key skipped")
        << "~AuthServer=1\nModemKeepLive=Y\nAutoUPLogTime=30"
        << "'Y' is not a valid integer value"
        << "EDTAutoUPT"
        << "60";
    QTest::newRow("check mode by name: later server key skipped")
        << "~AuthServer=1\nAuthServerCheckMode=LAN\nAuthServerREQ=9"
        << "'LAN' is not a valid integer value"
        << "Edit2"
        << "3";
}

void RestoreTest::stopsAtBadNumber()
{
    QFETCH(QString, config);
    QFETCH(QString, error);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    WindowFixture fixture;
    fixture.writeConfig(config);
    TLinkset& window = fixture.open();

    // Exactly one message: the restore gives up at the first bad number and does not collect
    // further ones. QCOMPARE leaves the test when it fails, so front() on the next line is not
    // reached with an empty list.
    QCOMPARE(fixture.messageTexts(), QStringList{error});
    QCOMPARE(fixture.presenter.messages.front().kind, platform::MessageKind::Error);
    QCOMPARE(shownValue(fixture.control(control)), expected);
    // A failed restore must not keep the window from opening.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The rows cannot hold text protected with the fixture's key, since each fixture is made only when
// its row runs. They carry a text starting with "@ours" in its place, which revealsModemPassword()
// replaces with the real protected value.
void RestoreTest::revealsModemPassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("unreadable");

    // This directory is deleted when the function returns, and the other key file with it. Only
    // the protected text lives on in its row, which is enough: the window has to fail to read it
    // with its own key.
    const QTemporaryDir otherUser;
    const platform::SecretStore foreign(otherUser.filePath(QStringLiteral("their.key")));
    // A null text means no ModemPassword key at all, while the "empty" row below writes the key
    // without a value. Neither counts as unreadable.
    QTest::newRow("missing") << QString() << "" << false;
    QTest::newRow("held in the clear by an older file") << "s3cret"
                                                        << "s3cret" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("protected with our key") << "@ours"
                                            << "pa=ss word" << false;
    // The marker says the value is protected, so a broken remainder must not be shown as if it
    // were clear text: the field stays empty and the password is reported unreadable.
    QTest::newRow("damaged") << platform::SecretStore::marker() + "%%%not-base64"
                             << "" << true;
    QTest::newRow("protected with another key")
        << foreign.protect(QStringLiteral("x")) << "" << true;
    QTest::newRow("key file missing") << "@ours, key removed"
                                      << "" << true;
}

void RestoreTest::revealsModemPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QFETCH(bool, unreadable);
    WindowFixture fixture;
    if (stored.startsWith(QLatin1String("@ours"))) {
        // In this row the expected text is empty, so "lost" is protected instead, giving the file
        // a password that really can no longer be read.
        const bool removeKey = stored.endsWith(QLatin1String("key removed"));
        // Uses the key file path of the fixture, so the window opened later looks for the same
        // key. This has to happen before open().
        stored = platform::SecretStore(fixture.paths().keyFile)
                     .protect(removeKey ? QStringLiteral("lost") : expected);
        // The order matters: the key must exist while the text is protected and be gone before the
        // window opens. QFile::remove() returns false for a missing file, so this also proves that
        // protecting left a key file behind.
        if (removeKey)
            QVERIFY(QFile::remove(fixture.paths().keyFile));
    }
    fixture.writeConfig(stored.isNull() ? QString("APN=") : "ModemPassword=" + stored);
    TLinkset& window = fixture.open();

    QCOMPARE(fixture.control<QLineEdit>(QStringLiteral("EDTpsw"))->text(), expected);
    // Opening alone stays silent even for an unreadable password; the page only remembers the fact
    // until the window is shown.
    QCOMPARE(fixture.messageTexts(), QStringList());
    QCOMPARE(window.modemPage().savedPasswordUnreadable(), unreadable);

    // The warning comes once the window is up, and only once.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList warning{QStringLiteral("The saved modem password could not be read. Type "
                                             "it again before pressing Set.")};
    if (unreadable) {
        // Keeps checking while events run, because the warning may arrive a little after the
        // window is exposed.
        QTRY_COMPARE(fixture.messageTexts(), warning);
        QCOMPARE(fixture.presenter.messages.front().kind, platform::MessageKind::Warning);
        QCOMPARE(fixture.presenter.messages.front().caption, QStringLiteral("Notice"));
    }
    window.hide();
    window.show();
    // Gives a second warning time to arrive. Without this wait the comparison below could pass
    // before a repeated message had been delivered.
    QTest::qWait(20);
    QCOMPARE(fixture.messageTexts(), unreadable ? warning : QStringList());
}

// Looks at one stored password in three ways: as raw bytes in the file, as the plain setting and
// as the revealed one. Only the last may give the clear text.
void RestoreTest::storesModemPasswordProtected()
{
    WindowFixture fixture;
    TLinkset& window = fixture.open();
    window.settings().WriteProtectedSetting(QStringLiteral("ModemPassword"),
                                            QStringLiteral("clear-text-77"));

    // The file is read from disk while the window is still open, so the write has to reach the
    // file at once and not wait until the program ends.
    QFile file(fixture.paths().optionsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("clear-text-77"));
    QVERIFY(window.settings()
                .ReadSetting(QStringLiteral("ModemPassword"))
                .startsWith(platform::SecretStore::marker()));
    QCOMPARE(window.settings().ReadProtectedSetting(QStringLiteral("ModemPassword")),
             QStringLiteral("clear-text-77"));
}

void RestoreTest::savesLinkSettings()
{
    WindowFixture fixture;
    TLinkset& window = fixture.open();
    window.settings().SaveNetLinkSettings(QStringLiteral("127.0.0.3"), QStringLiteral("4370"));
    // The order is device number, COM number, baud rate, then the port choice. All are strings at
    // the start, so swapped arguments would still compile; the different values 3 and 12 make a
    // swap show below.
    window.settings().SaveComLinkSettings(QStringLiteral("3"), QStringLiteral("12"),
                                          QStringLiteral("38400"),
                                          window.connectPage().serialPortPicker().choice());

    // Opens the window again on the same fixture, so the values have to come back through
    // options.ini. From here on only the new reference is used.
    TLinkset& reopened = fixture.open();
    QCOMPARE(shownValue(fixture.control(QStringLiteral("EDTIP"))), QStringLiteral("127.0.0.3"));
    QCOMPARE(shownValue(fixture.control(QStringLiteral("EDTDeviceID"))), QStringLiteral("3"));
    QCOMPARE(shownValue(fixture.control(QStringLiteral("EDTCOMNum"))), QStringLiteral("12"));
    QCOMPARE(reopened.settings().ReadSetting(QStringLiteral("BaudRate")), QStringLiteral("38400"));
    // Saving the link settings does not record which kind of link is chosen: this key was never
    // written and reads back empty.
    QCOMPARE(reopened.settings().ReadSetting(QStringLiteral("RadioButtonconnectconfig")),
             QString());
}

void RestoreTest::framesWindow()
{
    WindowFixture fixture;
    // Taken before the window exists, so that a change of the application's font during
    // construction would be noticed.
    const QFont applicationFont = QApplication::font();
    TLinkset& window = fixture.open();
    // The window's face is its own: message boxes keep the application's.
    QCOMPARE(QApplication::font(), applicationFont);
    // QFont::family() returns the family that was asked for, not the one found, so this passes on
    // a machine without the font.
    QCOMPARE(fixture.control(QStringLiteral("EDTpsw"))->font().family(), QStringLiteral("SimSun"));

    QCOMPARE(window.windowTitle(), QStringLiteral("Quillon"));
    QCOMPARE(window.size(), QSize(548, 451));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(window.font().family(), QStringLiteral("SimSun"));
    // pixelSize() is -1 for a font set in points, so this also checks that the size is given in
    // pixels. The wireless page below has a smaller size of its own, 13.
    QCOMPARE(window.font().pixelSize(), 14);
    QCOMPARE(fixture.control(QStringLiteral("TabSheet2"))->font().pixelSize(), 13);
    QVERIFY(fixture.control(QStringLiteral("BitBtn1"))->font().bold());
    QCOMPARE(Linkset, &window);
}

void RestoreTest::hidesWirelessTabOnEveryShow()
{
    WindowFixture fixture;
    TLinkset& window = fixture.open();
    auto* pages = fixture.control<QTabWidget>(QStringLiteral("PageControl1"));
    // A hidden tab still counts in QTabWidget, so there are three tabs and the wireless one keeps
    // index 2 whether it is visible or not.
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("Modem Config"));
    QCOMPARE(pages->tabText(1), QStringLiteral("connect config"));
    QCOMPARE(pages->tabText(2), QStringLiteral("WirfiOptions"));

    for (int round = 0; round < 2; ++round) {
        // Made visible before each show, so the check below can only pass if showing the window
        // hides the tab. The second round proves that this happens on later shows too, not just
        // the first.
        pages->setTabVisible(2, true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!pages->isTabVisible(2));
        QVERIFY(pages->isTabVisible(0) && pages->isTabVisible(1));
        QCOMPARE(pages->currentIndex(), 0);
        window.hide();
    }
    // A disabled button ignores mouse clicks, so this is checked first to tell that case from a
    // click that fails to close the window.
    QVERIFY(fixture.control<QAbstractButton>(QStringLiteral("BitBtn2"))->isEnabled());
    window.show();
    QTest::mouseClick(fixture.control<QAbstractButton>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

// The page's controls cost start-up time and memory, and its tab is hidden:
// they come into being when the page is first shown, on screen and wired.
void RestoreTest::buildsWirelessPageWhenFirstShown()
{
    WindowFixture fixture;
    TLinkset& window = fixture.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // findChild() gives null when nothing matches, which makes it possible to check that the
    // control does not exist yet.
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("WirelessNetEdt")));

    auto* pages = fixture.control<QTabWidget>(QStringLiteral("PageControl1"));
    QWidget* page = fixture.control(QStringLiteral("TabSheet2"));
    // Has to come after show(), because showing the window hides this tab again.
    pages->setTabVisible(pages->indexOf(page), true);
    pages->setCurrentWidget(page);
    auto* name = fixture.control<QLineEdit>(QStringLiteral("WirelessNetEdt"));
    // isVisible() is true only when all parents are shown as well, so this proves the new controls
    // are really on screen and not merely created.
    QTRY_VERIFY_WITH_TIMEOUT(name->isVisible(), 5000);
    QVERIFY(fixture.control(QStringLiteral("SetBitB"))->isVisible());
    // isHidden() tells that the button itself was hidden; a negated isVisible() would also pass if
    // just one of its parents were not shown.
    QVERIFY(fixture.control(QStringLiteral("CancelBitB"))->isHidden());
    QCOMPARE(name->font().pixelSize(), 13);
    QVERIFY(!fixture.control<QAbstractButton>(QStringLiteral("SetBitB"))->icon().isNull());

    // Wired: the model's pick refills the authentication list.
    auto* model = fixture.control<QComboBox>(QStringLiteral("WirelessModelCob"));
    model->setCurrentIndex(1);
    // QComboBox sends activated() only when a user picks an entry, not for setCurrentIndex(), so
    // the signal is sent by hand to act out the pick.
    emit model->activated(1);
    QCOMPARE(fixture.control<QComboBox>(QStringLiteral("AuthenticationTypeCob"))->count(), 4);

    // Built once: showing it again keeps the same controls.
    pages->setCurrentIndex(0);
    pages->setCurrentWidget(page);
    // Compares pointers: the lookup must find the very object from the first showing, so text
    // typed into it is not lost by a rebuild.
    QCOMPARE(fixture.control<QLineEdit>(QStringLiteral("WirelessNetEdt")), name);
}

// Each row gives the value and the usability of one control as the page is first built, with no
// wireless choice made yet.
void RestoreTest::designsWirelessPage_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("state");

    QTest::newRow("active") << "ActiveRadio"
                            << "checked"
                            << "on";
    QTest::newRow("infrastructure") << "WirelessModelCob"
                                    << "0"
                                    << "on";
    QTest::newRow("no key radio") << "WepPasswordRadio1"
                                  << "unchecked"
                                  << "off";
    QTest::newRow("key edit") << "WepPasswordEdt4"
                              << ""
                              << "off";
    QTest::newRow("passphrase") << "WAPpasswordEdit"
                                << ""
                                << "off";
    // An address field without input still shows its three dots, with three blanks for each of the
    // four parts, so it does not read back as an empty string.
    QTest::newRow("blank address") << "AddressIPEdt"
                                   << "   .   .   .   "
                                   << "on";
    QTest::newRow("wireless port") << "PortEdtWire"
                                   << "4370"
                                   << "on";
    QTest::newRow("wireless device number") << "DeviceIdEdt"
                                            << ""
                                            << "off";
    QTest::newRow("COM prefix") << "Edit5"
                                << "COM"
                                << "off";
    // A push button also reads as "unchecked", since shownValue() reports the checked state for it
    // as for a radio button.
    QTest::newRow("cancel") << "CancelBitB"
                            << "unchecked"
                            << "on hidden";
    QTest::newRow("unused edit") << "Edit4"
                                 << "Edit4"
                                 << "on hidden";
}

void RestoreTest::designsWirelessPage()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, state);
    WindowFixture fixture;
    // Called for its effect, not its result: it builds the page's controls without showing the
    // window or its tab. Without it the lookups below would have nothing to find.
    fixture.open().wirelessPage().wirelessForm();

    QCOMPARE(shownValue(fixture.control(control)), value);
    QCOMPARE(usability(fixture.control(control)), state);
    // The two length limits do not depend on the row and are simply checked again with each one.
    QCOMPARE(fixture.control<QLineEdit>(QStringLiteral("WirelessNetEdt"))->maxLength(), 31);
    QCOMPARE(fixture.control<QLineEdit>(QStringLiteral("WAPpasswordEdit"))->maxLength(), 64);
}

// The tests create widgets, so they need the QApplication this macro sets up. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RestoreTest)
#include "tst_restore.moc"
