// SPDX-License-Identifier: GPL-3.0-or-later
// The window as assistive technology and the keyboard meet it: every control
// named by what it shows, the serial port's status line and the progress
// strip announced as they change, Tab in reading order, Alt+letter to each
// field, Ctrl+Q as "&Close" and F1 for "About Quillon".

#include "DeviceRig.h"
#include "accessibility_check.h"
#include "wireless_fixture.h"

#include "app/BatchProgress.h"
#include "app/ConnectPagePorts.h"
#include "dialogs/AboutQuillon.h"
#include "link/PunParam.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace app;
using namespace dialogs;
using namespace quillon::link;

using quillon::testing::AccessibleEventSpy;
using quillon::testing::spokenName;
using quillon::testing::tabChain;

namespace
{

// The serial ports as the test decides them: none at all.
SerialPortSources noPorts()
{
    // Starts from the system's sources and replaces just the two listings, so anything else in the
    // structure stays as the system provides it.
    SerialPortSources sources = systemSerialPortSources();
    sources.ports = [] { return QList<platform::SerialPortInfo>(); };
    sources.stableNames = [] { return QList<platform::StableDeviceName>(); };
    return sources;
}

void showPage(WindowFixture& fixture, const char* page)
{
    auto* pages = fixture.control<QTabWidget>(QStringLiteral("PageControl1"));
    QWidget* shown = fixture.control(QLatin1String(page));
    // A page's tab may be hidden, as the wireless one can be, so it is made visible before the
    // page is selected.
    pages->setTabVisible(pages->indexOf(shown), true);
    pages->setCurrentWidget(shown);
}

QList<AboutQuillon*> aboutDialogs(const QWidget* window)
{
    QList<AboutQuillon*> open;
    // Closed dialogs may remain children for a while; counting visible ones tells how many the
    // user sees.
    for (AboutQuillon* dialog : window->findChildren<AboutQuillon*>())
        if (dialog->isVisible())
            open << dialog;
    return open;
}

// The letter after a single "&" of a text; none for a text without one.
QChar mnemonicOf(const QString& text)
{
    // Stops one short of the end, so a trailing "&" with nothing after it is no mnemonic.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        // Upper case makes "&a" and "&A" the same letter, and fits the key codes used later.
        if (text.at(i + 1) != u'&')
            return text.at(i + 1).toUpper();
        // "&&" shows a plain ampersand. Skipping its second half keeps that from being read as the
        // start of a mnemonic: "A&&B &C" gives C, not B.
        ++i;
    }
    return {};
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

  private slots:
    void namesFollowWhatIsShown();
    void statusLineIsAnnounced();
    void progressStripIsAnnounced();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void altLetterReachesEachField_data();
    void altLetterReachesEachField();
    void ctrlQClosesAsCloseDoes();
    void ctrlQWaitsLikeCloseDuringAnAction();
    void f1OpensAbout();
};

// Every page, the hidden wireless one included, with the serial status line
// showing a text and the carrier button in place.
void AccessibilityTest::namesFollowWhatIsShown()
{
    WirelessFixture fixture;
    TLinkset& window = fixture.openPage();
    window.connectPage().serialPortPicker().setSources(noPorts());
    showPage(fixture, "TabSheet3");
    // The status text may arrive later than the new sources. Waiting for it makes sure the name
    // check below sees the label with a text.
    QTRY_VERIFY(!fixture.control<QLabel>(QStringLiteral("SerialPortStatus"))->text().isEmpty());
    QUILLON_VERIFY_LABEL_IN_NAME(&window);
}

void AccessibilityTest::statusLineIsAnnounced()
{
    // Created before the window, so it is there for the window's whole life.
    AccessibleEventSpy spy;
    WindowFixture fixture;
    TLinkset& window = fixture.open();
    window.connectPage().serialPortPicker().setSources(noPorts());
    // Selects the serial connection, the state in which the status line speaks of a COM port.
    fixture.control<QRadioButton>(QStringLiteral("RadioButton2"))->setChecked(true);
    showPage(fixture, "TabSheet3");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* line = fixture.control<QLabel>(QStringLiteral("SerialPortStatus"));
    QTRY_VERIFY(line->text().contains(QStringLiteral("COM1")));
    QCOMPARE(spokenName(line), line->text());

    // Drops what was announced while the window opened, so the next comparison counts only the
    // change of the COM number.
    spy.clear();
    fixture.control<QLineEdit>(QStringLiteral("EDTCOMNum"))->setText(QStringLiteral("3"));
    QVERIFY(line->text().contains(QStringLiteral("COM3")));
    // A list of one: the change is announced once, with the text the line now shows, and without
    // waiting for the next periodic look.
    QCOMPARE(spy.namesAnnouncedFor(line), QStringList{line->text()});
    QCOMPARE(spokenName(line), line->text());

    // The line is looked at again every second; what did not change is not
    // read out again.
    spy.clear();
    // Calls the periodic look directly instead of waiting for its timer.
    window.connectPage().serialPortPicker().refresh();
    QCOMPARE(spy.namesAnnouncedFor(line), QStringList());
}

void AccessibilityTest::progressStripIsAnnounced()
{
    AccessibleEventSpy spy;
    QWidget window;
    // The strip belongs to the window, which deletes it at the end of the test.
    auto* strip = new BatchProgressStrip(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The expected texts come from the strip's own functions, so the test checks when and what is
    // announced without fixing the wording.
    const QString writing = BatchProgressStrip::entryText(2, 17, QStringLiteral("APN"));
    const QString reading =
        BatchProgressStrip::readingText(5, 17, QStringLiteral("ModemDialNumber"));
    strip->showEntry(2, 17, QStringLiteral("APN"));
    QCOMPARE(spokenName(strip), writing);
    strip->showReading(5, 17, QStringLiteral("ModemDialNumber"));
    QCOMPARE(spokenName(strip), reading);
    // The same step shown twice must be announced once. Four calls therefore give three names:
    // writing, reading, and the empty one left by finish().
    strip->showReading(5, 17, QStringLiteral("ModemDialNumber"));
    strip->finish();
    QCOMPARE(spy.namesAnnouncedFor(strip), (QStringList{writing, reading, QString()}));
    QUILLON_VERIFY_LABEL_IN_NAME(strip);
}

void AccessibilityTest::tabFollowsReadingOrder_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("order");

    // The order lists object names and includes fields that cannot be used together, such as those
    // for a server by IP address and those for one by DNS and URL.
    QTest::newRow("Modem Config")
        << "TabSheet1"
        << QStringList{
               "CMBModem",       "CMBConnect",      "APNEdit",       "APNChooseBtn",
               "EDTUserName",    "EDTpsw",          "EDTNum",        "EdtRedialTimeInterval",
               "EdtRedialCount", "CBAuthServer",    "CMBKeep",       "EDTAutoUPT",
               "CMDChcekM",      "Edit2",           "Edit3",         "RadioButton3",
               "RadioButton4",   "AuthServerIPEdt", "DNSIPEdit",     "URLEdit",
               "BitBtn1",        "CompareBitBtn",   "HistoryBitBtn", "BitBtn2"};
    // The COM prefix stands before the COM number; the unused field, never
    // shown, comes last.
    QTest::newRow("connect config")
        << "TabSheet3"
        << QStringList{"EDTIP",        "FindDevicesButton", "EDTPort",         "EDTDeviceID",
                       "Edit1",        "EDTCOMNum",         "SerialPortCombo", "EDTBaudRate",
                       "RadioButton1", "RadioButton2",      "BitBtn3",         "Edit4"};
    // The left column, then the right one, then the buttons below it.
    QTest::newRow("WirfiOptions") << "TabSheet2"
                                  << QStringList{"ActiveRadio",
                                                 "DisableRadio",
                                                 "WirelessNetEdt",
                                                 "WirelessModelCob",
                                                 "AuthenticationTypeCob",
                                                 "WepEncryptCob",
                                                 "PasswordModeCob",
                                                 "WepPasswordRadio1",
                                                 "WepPasswordEdt1",
                                                 "WepPasswordRadio2",
                                                 "WepPasswordEdt2",
                                                 "WepPasswordRadio3",
                                                 "WepPasswordEdt3",
                                                 "WepPasswordRadio4",
                                                 "WepPasswordEdt4",
                                                 "WAPpasswordEdit",
                                                 "TC_IPRadio",
                                                 "RS232Radio",
                                                 "AddressIPEdt",
                                                 "PortEdtWire",
                                                 "DeviceIdEdt",
                                                 "Edit5",
                                                 "ComIDEdit",
                                                 "BaudRateEdit",
                                                 "IPoptionsBitB",
                                                 "SetBitB",
                                                 "CancelBitB"};
}

void AccessibilityTest::tabFollowsReadingOrder()
{
    QFETCH(QString, page);
    QFETCH(QStringList, order);
    WirelessFixture fixture;
    fixture.openPage();
    // The whole chain is compared, so a control that is missing or newly added fails the test just
    // as a misplaced one does.
    QCOMPARE(tabChain(fixture.control(page)), order);
}

// Each state of a page in which other fields can be used; the rows check
// every field label whose field can be used in that state.
void AccessibilityTest::altLetterReachesEachField_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("choices"); // buttons to check first

    // The test checks the buttons in the order of the list, the server option first and then its
    // kind of address.
    QTest::newRow("Modem Config, server by IP address")
        << "TabSheet1" << QStringList{"CBAuthServer", "RadioButton3"};
    QTest::newRow("Modem Config, server by DNS and URL")
        << "TabSheet1" << QStringList{"CBAuthServer", "RadioButton4"};
    QTest::newRow("connect config, TCP/IP") << "TabSheet3" << QStringList{"RadioButton1"};
    QTest::newRow("connect config, RS232") << "TabSheet3" << QStringList{"RadioButton2"};
    QTest::newRow("WirfiOptions, WEP over RS232")
        << "TabSheet2" << QStringList{"ActiveRadio", "RS232Radio"};
    QTest::newRow("WirfiOptions, TCP/IP") << "TabSheet2" << QStringList{"TC_IPRadio"};
}

void AccessibilityTest::altLetterReachesEachField()
{
    QFETCH(QString, page);
    QFETCH(QStringList, choices);
    WirelessFixture fixture;
    TLinkset& window = fixture.openPage();
    showPage(fixture, qPrintable(page));
    // Both wireless rows start from the same selections in these two lists; the row's own buttons
    // are checked afterwards.
    if (page == "TabSheet2") {
        fixture.pick(QStringLiteral("AuthenticationTypeCob"), 0);
        fixture.pick(QStringLiteral("WepEncryptCob"), 1);
    }
    for (const QString& choice : choices)
        fixture.control<QAbstractButton>(choice)->setChecked(true);
    // The page is searched as a whole, hidden and disabled widgets included, so two labels may not
    // share a letter even if their fields are never usable together.
    QWidget* shown = fixture.control(page);

    // One letter, one place: the letters of a page's labels and buttons and
    // of the buttons always in view.
    QHash<QChar, QString> owners;
    QStringList clashes;
    QList<QWidget*> carriers = shown->findChildren<QWidget*>();
    // Not found among the page's children, so it is added by hand.
    carriers << fixture.control(QStringLiteral("BatchProgress"));
    for (QWidget* widget : carriers) {
        QString text;
        // In Qt the "&" of a label works as a shortcut only if the label has a buddy. Other labels
        // keep an empty text here and are passed over.
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        const QChar letter = mnemonicOf(text);
        if (letter.isNull())
            continue;
        // Clashes are collected instead of failing at the first, so one run names them all. A
        // "&Port" and a "&Password" would give one entry with P and both object names.
        if (owners.contains(letter))
            clashes << QStringLiteral("%1: %2 and %3")
                           .arg(letter, owners[letter], widget->objectName());
        owners.insert(letter, widget->objectName());
    }
    QCOMPARE(clashes, QStringList());

    int reached = 0;
    for (QLabel* label : shown->findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        // A field that this row's state hides or disables cannot take the focus, so its label is
        // left to the other rows.
        if (!field || !field->isVisible() || !field->isEnabled())
            continue;
        const QChar letter = mnemonicOf(label->text());
        QVERIFY2(!letter.isNull(), qPrintable(label->objectName() + " has no Alt letter"));
        // Moves the focus away before each key, so a field that already had it cannot pass as
        // reached.
        fixture.control(QStringLiteral("PageControl1"))->setFocus();
        // For A to Z the upper-case character has the same value as Qt's key code, so the letter
        // converts directly.
        QTest::keyClick(&window, Qt::Key(letter.unicode()), Qt::AltModifier);
        QVERIFY2(QApplication::focusWidget() == field,
                 qPrintable(QStringLiteral("Alt+%1 of %2").arg(letter, label->objectName())));
        ++reached;
    }
    // Without this the loop would pass on a page where no label has a usable field.
    QVERIFY(reached > 0);
}

void AccessibilityTest::ctrlQClosesAsCloseDoes()
{
    WindowFixture fixture;
    TLinkset& window = openActiveWindow(fixture);
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window.isVisible());
}

// While a device action runs "&Close" is unavailable, and so is Ctrl+Q: the
// window stays, and stays after the action (a title bar close would have
// been put off instead, and carried out then).
void AccessibilityTest::ctrlQWaitsLikeCloseDuringAnAction()
{
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp({QStringLiteral("--no-reply"), QStringLiteral("1")}),
             qPrintable(terminal.error()));
    // Declared before the window fixture, so the recorders stay in place until the window is gone.
    SystemActionRecorder system;
    WindowFixture fixture;
    TLinkset& window = openActiveWindow(fixture);
    pointAtLoopback(fixture, terminal.port());
    showPage(fixture, "TabSheet3");

    bool runningWhenPressed = false;
    bool openAfterPress = false;
    // Set up before the click because click() returns only when the action has ended. The timer
    // fires in the events processed meanwhile, 200 ms in. The lambda only stores what it sees: a
    // failing QVERIFY there would leave the lambda, not the test.
    QTimer::singleShot(200, &window, [&] {
        runningWhenPressed = window.deviceActionRunning();
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        openAfterPress = window.isVisible();
    });
    fixture.control<QAbstractButton>(QStringLiteral("BitBtn3"))->click();
    // Proves that the key was pressed during the action. Otherwise the window staying open would
    // say nothing about the shortcut being blocked.
    QVERIFY(runningWhenPressed);
    QVERIFY(openAfterPress);
    QCOMPARE(described(fixture.presenter.messages), QStringList{"I:connect fail,pls Reconfig"});
    QCOMPARE(DeviceHandle, 0);
    // Lets events run for a moment, so a close that had merely been put off would happen now and
    // be noticed.
    QTest::qWait(50);
    QVERIFY(window.isVisible());

    // The same key works again once the action is over.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window.isVisible());
}

void AccessibilityTest::f1OpensAbout()
{
    WindowFixture fixture;
    TLinkset& window = openActiveWindow(fixture);
    // Sent to a text field, not the window, so it also shows that F1 works while the user is
    // typing.
    QTest::keyClick(fixture.control(QStringLiteral("EDTUserName")), Qt::Key_F1);
    QTRY_COMPARE(aboutDialogs(&window).size(), 1);
    AboutQuillon* about = aboutDialogs(&window).first();
    QCOMPARE(about->windowTitle(), QStringLiteral("About Quillon"));
    QStringList shown;
    for (const QLabel* label : about->findChildren<QLabel*>())
        shown << label->text();
    // The settings of this window, wherever it was told to keep them.
    QVERIFY2(shown.join(u'\n').contains(fixture.dir.path()), qPrintable(shown.join(u'\n')));
    QUILLON_VERIFY_LABEL_IN_NAME(about);

    // Again: the one dialog comes forward, no second one opens.
    window.activateWindow();
    // The dialog had come to the front, so the main window must be active again before it gets the
    // second F1.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(aboutDialogs(&window).size(), 1);
    about->close();
    // A closed dialog no longer counts, whether or not it has been deleted yet.
    QTRY_COMPARE(aboutDialogs(&window).size(), 0);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
