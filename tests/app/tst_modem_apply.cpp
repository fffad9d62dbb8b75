// SPDX-License-Identifier: GPL-3.0-or-later
// "&Set" on the modem page against the real library and a simulated terminal
// on loopback: its checks, the batch on the wire, the settings file, the
// faults, and the guard that keeps a second device action out.

#include "DeviceRig.h"
#include "control_settings.h"
#include "expected_options.h"

#include "app/BatchProgress.h"
#include "link/PunParam.h"
#include "platform/Secrets.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

using namespace app;
using namespace quillon::link;

namespace
{

// Runs the modem page's "&Set" from the click to its traces: the messages shown, the terminal's
// journal, the options on the device and the settings file. Each test starts the terminal first,
// then opens the window, points it at a port, fills the controls from "Name=value" texts and
// clicks. The journal shows what crossed the link and in which order, so most expectations are
// lists of its steps, with 11 for a read and 12 for a write. This password contains a "=", so code
// that splits an option at any but the first one is caught.
const QString Password = QStringLiteral("s3cret=pw");
// described() puts a letter before each message, so comparing whole texts checks that prefix
// together with the exact wording, carriage returns included.
const QString SuccessText = QStringLiteral("P:Set successfully!\r\rDevice will Restart...");

// A modem page whose every value passes the checks and differs from what a
// fresh terminal holds.
QStringList validModemPage(bool server, bool dnsType)
{
    // The interval is typed as "05" on purpose: the settings file has to keep it as typed, leading
    // zero included.
    QStringList page = {
        "CMBModem=0",         "CMBConnect=1",    "APNEdit=internet",         "EDTUserName=tech",
        "EDTpsw=" + Password, "EDTNum=*99***1#", "EdtRedialTimeInterval=05", "EdtRedialCount=3"};
    // The address with blanks and leading zeros is accepted input and is saved unchanged. The page
    // for the group switched off carries an empty period and a text that is no address, both of
    // which would raise a message if they were looked at.
    if (server) {
        page << "CBAuthServer=on"
             << "CMBKeep=0"
             << "EDTAutoUPT=30"
             << "CMDChcekM=1"
             << "Edit2=4"
             << "Edit3=12"
             << "AuthServerIPEdt=010. 01.002.003"
             << "DNSIPEdit=008.008.004.004"
             << "URLEdit=http://auth.example/check?id=7"
             << (dnsType ? "RadioButton4=on" : "RadioButton3=on");
    } else {
        // The disabled group is neither checked nor read.
        page << "CBAuthServer=off"
             << "EDTAutoUPT="
             << "AuthServerIPEdt=not an address";
    }
    return page;
}

// The options that open the batch whether the server group is on or off; the tests append the
// matching server list. Order counts, because the journal is compared as a list.
const QStringList ModemHead = quillon::testing::modemHeadOptions("internet", Password, "*99***1#");

QStringList serverOptions(bool dnsType)
{
    return quillon::testing::sampleServerOptions(dnsType);
}

using quillon::testing::ServerOffOptions;

// The journal of a complete apply on a fresh terminal: every entry read
// first and, as it differs, written.
QStringList appliedSteps(const QStringList& options)
{
    // "~OS" is read once, ahead of the options, because the answer decides the form in which
    // hidden values are written.
    QStringList steps = {"connect", "1", "1003", "11 ~OS"};
    // The terminal starts without these options: an empty value equals the
    // missing option, so only its read goes out.
    for (const QString& option : options) {
        // The name is the part before the first "=", so "APN=internet" gives "11 APN" and then "12
        // APN=internet". The write passes through journalledOption() because the journal does not
        // show secrets.
        steps << "11 " + option.section('=', 0, 0);
        if (!option.endsWith('='))
            steps << "12 " + journalledOption(option);
    }
    // The restart request, 1004, goes out before the closing steps, while the link is still open.
    return steps << "1004" << quillon::testing::EnableAndCloseSteps;
}

// click() returns after the handler has finished, so the whole apply, its message boxes included,
// is over when this returns and the tests can check results at once. Timers still fire meanwhile,
// which keepsOneActionAtATime() relies on.
void clickSet(WindowFixture& fixture)
{
    fixture.control<QAbstractButton>("BitBtn1")->click();
}

// Gives an empty name when no widget has the focus, so a comparison then fails instead of
// dereferencing null.
QString focusedName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row;
// keepsOneActionAtATime() has no table and runs once. Every run builds its own terminal, window
// and settings, so rows do not depend on one another.
class ModemApplyTest : public QObject
{
    Q_OBJECT

  private slots:
    void checksStopBeforeAnyLink_data();
    void checksStopBeforeAnyLink();
    void appliesRestartsAndSaves_data();
    void appliesRestartsAndSaves();
    void endsFaultsWithDeviceEnabledAndLinkClosed_data();
    void endsFaultsWithDeviceEnabledAndLinkClosed();
    void keepsOneActionAtATime();
    void unreadableSavedPasswordMustBeTypedAgain_data();
    void unreadableSavedPasswordMustBeTypedAgain();
};

// Each row spoils a page that is otherwise valid. An empty focus column means that the focus must
// not move; a true selected column means that the field's whole text must end up selected. Rows
// sharing a number exercise the same check.
void ModemApplyTest::checksStopBeforeAnyLink_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("selected");

    // The test switches the server group off before it applies a row's setup, so rows about that
    // group have to switch it on again.
    const QStringList dns = {"CBAuthServer=on", "RadioButton4=on"};
    QTest::newRow("1 dial number blank")
        << QStringList{"EDTNum= \t "}
        << QStringList{"I:DialNumber can not be null,you must input it,please!"} << "" << false;
    QTest::newRow("2 redial interval empty")
        << QStringList{"EdtRedialTimeInterval="}
        << QStringList{"I:RedialTimeInterval not be null,you must input it,please!"} << "" << false;
    QTest::newRow("3 redial count empty")
        << QStringList{"EdtRedialCount="}
        << QStringList{"I:RedialCount can not be null,you must input it,please!"} << "" << false;
    // 0 and 61 are the nearest values outside the allowed 1 to 60.
    QTest::newRow("4 redial interval 0")
        << QStringList{"EdtRedialTimeInterval=0"}
        << QStringList{"P:RedialTimeInterval is between 1 minute and 60 minute"}
        << "EdtRedialTimeInterval" << true;
    QTest::newRow("4 redial interval 61")
        << QStringList{"EdtRedialTimeInterval=61"}
        << QStringList{"P:RedialTimeInterval is between 1 minute and 60 minute"}
        << "EdtRedialTimeInterval" << true;
    // A single blank is not empty, so it passes the check for a missing value and fails at the
    // conversion to a number. That gives another message and leaves the focus where it was.
    QTest::newRow("4 redial interval blank is no number")
        << QStringList{"EdtRedialTimeInterval= "}
        << QStringList{"E:' ' is not a valid integer value"} << "" << false;
    QTest::newRow("5 redial count 11")
        << QStringList{"EdtRedialCount=11"} << QStringList{"P:RedialCount is between 10 and  1 "}
        << "EdtRedialCount" << true;
    QTest::newRow("5 redial count 0")
        << QStringList{"EdtRedialCount=0"} << QStringList{"P:RedialCount is between 10 and  1 "}
        << "EdtRedialCount" << true;
    // The value does not fit a 32-bit integer, so the conversion fails and the range message for 1
    // to 10 is not reached.
    QTest::newRow("5 redial count too large for an integer")
        << QStringList{"EdtRedialCount=99999999999"}
        << QStringList{"E:'99999999999' is not a valid integer value"} << "" << false;
    QTest::newRow("6 upload period empty")
        << QStringList{"CBAuthServer=on", "EDTAutoUPT="}
        << QStringList{"I:AutoUPLogTime can not be null,you must input it,please!"} << "" << false;
    QTest::newRow("7 upload period 0")
        << QStringList{"CBAuthServer=on", "EDTAutoUPT=0"}
        << QStringList{"P:AutoUPLogTime must bigger than 0"} << "EDTAutoUPT" << true;
    // "1e3" must not be read as 1000: just whole numbers in plain digits will do.
    QTest::newRow("7 upload period no number")
        << QStringList{"CBAuthServer=on", "EDTAutoUPT=1e3"}
        << QStringList{"E:'1e3' is not a valid integer value"} << "" << false;
    QTest::newRow("8 server address empty")
        << QStringList{"CBAuthServer=on", "AuthServerIPEdt="}
        << QStringList{"W:Notice:not Set IPaddress!"} << "AuthServerIPEdt" << false;
    // 256 is the first value too large for an address field. The next row gives the same wording
    // for a field that is no number, but with another prefix.
    QTest::newRow("9 server address field above 255")
        << QStringList{"CBAuthServer=on", "AuthServerIPEdt=10.0.0.256"}
        << QStringList{"P:Ip is error ,please reimport!"} << "AuthServerIPEdt" << false;
    QTest::newRow("9 server address field no number")
        << QStringList{"CBAuthServer=on", "AuthServerIPEdt=10.0.0.x"}
        << QStringList{"E:Ip is error ,please reimport!"} << "AuthServerIPEdt" << false;
    QTest::newRow("10 dns address empty")
        << dns + QStringList{"DNSIPEdit="} << QStringList{"P:DNSIP not null"} << "DNSIPEdit"
        << false;
    // The third of the four fields is empty, between the two neighbouring dots.
    QTest::newRow("11 dns address field empty")
        << dns + QStringList{"DNSIPEdit=8.8..8"} << QStringList{"P:Ip is vice,please reimport!"}
        << "DNSIPEdit" << false;
    QTest::newRow("12 url empty") << dns + QStringList{"URLEdit="} << QStringList{"P:URL  not null"}
                                  << "URLEdit" << false;
    // After the page's own checks: the values the device could not take whole.
    QTest::newRow("APN one above the protocol's limit")
        << QStringList{"APNEdit=" + QString(1020, 'a')}
        << QStringList{"W:Notice:APN: at most 1019 characters"} << "APNEdit" << false;
    // Positions count from 1: "t" and "e" come first, so the control character is the third.
    QTest::newRow("user name with a control character")
        << QStringList{"EDTUserName=te\x01ch"}
        << QStringList{"W:Notice:ModemUserName: control character at position 3"} << "EDTUserName"
        << false;
    QTest::newRow("url with a line feed")
        << dns + QStringList{"URLEdit=http://a/\n~AuthServer=0"}
        << QStringList{"W:Notice:Auth_URL: control character at position 10"} << "URLEdit" << false;
    // Both values are bad, yet only the message for the redial count may appear: the control
    // character in the APN is looked for after the page's own checks have passed.
    QTest::newRow("page checks come first")
        << QStringList{"EdtRedialCount=11", "APNEdit=a\x7f"}
        << QStringList{"P:RedialCount is between 10 and  1 "} << "EdtRedialCount" << true;
}

// A terminal is listening although no link is expected. That way, the absence of a connection in
// its journal shows that the apply stopped by itself, not that there was nobody to reach.
void ModemApplyTest::checksStopBeforeAnyLink()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(bool, selected);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    openActiveWindow(fixture);
    pointAtLoopback(fixture, terminal.port());
    // The order matters: a full valid page, then the server group switched off, then the row's
    // changes, which override what came before.
    setControls(fixture, validModemPage(true, false) + QStringList{"CBAuthServer=off"} + setup);
    // Setting a text over its limit already told the user; only the apply counts.
    fixture.presenter.messages.clear();
    // Gives the focus a known starting place; rows with an empty focus column expect it still here
    // after the click.
    fixture.control("APNEdit")->setFocus();

    clickSet(fixture);

    QCOMPARE(described(fixture.presenter.messages), messages);
    QCOMPARE(focusedName(), focus.isEmpty() ? QStringLiteral("APNEdit") : focus);
    // With the whole text selected, the next key typed replaces the bad value.
    if (selected) {
        auto* field = fixture.control<QLineEdit>(focus);
        QCOMPARE(field->selectedText(), field->text());
    }
    // A stopped apply leaves no trace: no ARP flush, no open link (DeviceHandle is 0), no settings
    // file and no connection.
    QCOMPARE(system.arpFlushes, 0);
    QCOMPARE(DeviceHandle, 0);
    QVERIFY(!QFile::exists(fixture.paths().optionsFile));
    QCOMPARE(countEvent(terminal.finalJournal(), "connect"), 0);
}

void ModemApplyTest::appliesRestartsAndSaves_data()
{
    QTest::addColumn<QStringList>("terminalArguments");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("dnsType");
    QTest::addColumn<bool>("scrambled");
    QTest::addColumn<QString>("olderConfig");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("savedKeys");

    // These groups give the keys in the order in which the file must hold them, since the lists
    // are compared element by element.
    const QStringList linkKeys = {"locatIP", "Port", "DeviceID", "COMPort", "Baudrate"};
    const QStringList modemKeys = {
        "~MODEM",      "ConnectMODEM",  "APN",           "RedialTimeInterval",
        "RedialCount", "ModemUserName", "ModemPassword", "ModemDialNumber"};
    const QStringList serverKeys = {"ModemKeepLive", "AutoUPLogTime", "AuthServerCheckMode",
                                    "AuthServerREQ", "ASTimeOut",     "AuthServerIP",
                                    "Auth_DNS",      "Auth_URL"};
    const QStringList tailKeys = {"~AuthServer", "RadioButtonAuthServerIPType",
                                  "RadioButtonconnectconfig"};

    QTest::newRow("server by address, hidden values scrambled")
        << QStringList{} << true << false << true << QString() << ModemHead + serverOptions(false)
        << linkKeys + modemKeys + serverKeys + tailKeys;
    // For a device started with this "--os" value, hidden options have to go over the link
    // unscrambled.
    QTest::newRow("server by dns, device takes plain values")
        << QStringList{"--os", "LINUX"} << true << true << false << QString()
        << ModemHead + serverOptions(true) << linkKeys + modemKeys + serverKeys + tailKeys;
    // The two older keys come first in the expected list because they were in the file already;
    // the apply adds its own keys after them and must leave the old values as they are.
    QTest::newRow("server off leaves older server keys alone")
        << QStringList{} << false << false << true
        << QStringLiteral("AutoUPLogTime=77\nAuth_URL=http://old") << ModemHead + ServerOffOptions
        << QStringList{"AutoUPLogTime", "Auth_URL"} + linkKeys + modemKeys + tailKeys;
}

void ModemApplyTest::appliesRestartsAndSaves()
{
    QFETCH(QStringList, terminalArguments);
    QFETCH(bool, server);
    QFETCH(bool, dnsType);
    QFETCH(bool, scrambled);
    QFETCH(QString, olderConfig);
    QFETCH(QStringList, options);
    QFETCH(QStringList, savedKeys);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(terminalArguments + terminal.storeArguments()),
             qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    // Written before the window opens, so that the window starts with the older keys in place.
    fixture.writeConfig(olderConfig);
    openActiveWindow(fixture);
    pointAtLoopback(fixture, terminal.port());
    setControls(fixture, validModemPage(server, dnsType));

    // The success box comes before the restart and before anything is saved.
    QStringList stepsAtBox;
    // Starts as true, so the check below fails if no box is ever presented.
    bool savedAtBox = true;
    // Runs at the moment a message is presented and takes a snapshot of the journal and the file,
    // which afterwards would show the finished apply.
    fixture.presenter.onPresent = [&](const platform::Message&) {
        stepsAtBox = steps(terminal.journal());
        // The file may already exist from the older configuration, so its presence proves nothing;
        // "~MODEM" is a key that only the apply adds.
        savedAtBox = QFile::exists(fixture.paths().optionsFile) &&
                     configKeys(fixture.paths().optionsFile).contains("~MODEM");
    };
    clickSet(fixture);

    QCOMPARE(described(fixture.presenter.messages), QStringList{SuccessText});
    QVERIFY(!stepsAtBox.contains("1004"));
    QVERIFY(!stepsAtBox.contains("1002"));
    QVERIFY(!savedAtBox);
    QCOMPARE(DeviceHandle, 0);

    const QList<JournalLine> journal = terminal.finalJournal();
    QCOMPARE(steps(journal), appliedSteps(options));

    // Paced: each entry starts at least one pause after the one before
    // (journal times are cut to whole milliseconds).
    const QList<JournalLine> reads = requestsOf(journal, 11).mid(1);
    // The list leaves out the first read, "~OS", because it is not an entry of the batch.
    for (qsizetype i = 1; i < reads.size(); ++i)
        QVERIFY2(reads[i - 1].time.msecsTo(reads[i].time) >= 99, qPrintable(reads[i].payload));

    // What the device holds: hidden values arrived in the form its "~OS"
    // asks for (it refuses a hidden value it cannot unscramble), and the
    // journal showed no secret.
    const QMap<QString, QString> onDevice = terminal.deviceOptions();
    // section('=', 1) takes everything after the first "=", so the password arrives whole as
    // "s3cret=pw". An option missing on the device reads as empty and so matches an expected empty
    // value.
    for (const QString& option : options)
        // An empty value is never written to a device without the option.
        QCOMPARE(onDevice.value(option.section('=', 0, 0)), option.section('=', 1));
    // Compares the bytes as sent with the option as understood. Names starting with "~" are the
    // hidden ones: they must differ on a device that wants them scrambled, and everything else
    // must be identical.
    for (const JournalLine& write : requestsOf(journal, 12)) {
        if (scrambled && write.option.startsWith(QLatin1Char('~')))
            QVERIFY2(write.payload != write.option, qPrintable(write.payload));
        else
            QCOMPARE(write.payload, write.option);
    }

    // Saved after the box and before the restart request went out.
    const QString optionsFile = fixture.paths().optionsFile;
    QCOMPARE(configKeys(optionsFile), savedKeys);
    // value(0) yields a default line rather than failing on an empty list; the comparison of all
    // steps above has already made sure that a 1004 is there.
    const QTime restartAt = requestsOf(journal, 1004).value(0).time;
    QVERIFY(QFileInfo(optionsFile).lastModified().time() <= restartAt);
    const QStringList lines = configLines(optionsFile);
    QVERIFY(!lines.join('\n').contains(Password));
    QVERIFY(lines.contains("RedialTimeInterval=05"));
    QVERIFY(lines.contains(server ? "~AuthServer=1" : "~AuthServer=0"));
    // The file stores the number from the chosen radio button's name, 4 for the DNS choice and 3
    // for the address.
    QVERIFY(lines.contains(dnsType ? "RadioButtonAuthServerIPType=4"
                                   : "RadioButtonAuthServerIPType=3"));
    QVERIFY(lines.contains("RadioButtonconnectconfig=1"));
    if (server)
        QVERIFY(lines.contains("AuthServerIP=010. 01.002.003"));
    else
        QVERIFY(lines.contains("AutoUPLogTime=77") && lines.contains("Auth_URL=http://old"));

    // The next start shows what was applied, the password included.
    fixture.window.reset();
    // The first window has been destroyed by now, so the second can only show what it loaded from
    // the settings file.
    TLinkset& reopened = fixture.open();
    Q_UNUSED(reopened);
    QCOMPARE(fixture.control<QLineEdit>("EDTpsw")->text(), Password);
    QCOMPARE(fixture.control<QCheckBox>("CBAuthServer")->isChecked(), server);
}

// lastSteps is compared with the end of the journal only, and apnWrites counts how often the APN
// was written, a retry included.
void ModemApplyTest::endsFaultsWithDeviceEnabledAndLinkClosed_data()
{
    QTest::addColumn<QStringList>("terminalArguments");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("settingsBlocked");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("lastSteps");
    QTest::addColumn<int>("apnWrites"); // one retry for a refused write

    const QStringList enableAndClose = quillon::testing::EnableAndCloseSteps;
    // One refused option does not end the batch: the APN is tried twice, the remaining entries
    // still go out up to "~AuthServer", and the device is enabled and the link closed. No 1004
    // appears, since a failed batch must not restart the device.
    QTest::newRow("a write refused")
        << QStringList{"--fail-write", "APN"} << true << false << QStringList{"P:Set fail!"}
        << QStringList{"12 ~AuthServer=0"} + enableAndClose << 2;
    // The link goes after the first option was written, so the APN is never reached. The closing
    // steps are missing because there is no link left to send them on.
    QTest::newRow("link dropped mid-batch")
        << QStringList{"--close-after", "5"} << true << false << QStringList{"P:Set fail!"}
        << QStringList{"1003", "11 ~OS", "11 ~MODEM", "12 ~MODEM=2", "drop", "disconnect"} << 0;
    // The terminal runs, but the page points at a port that refuses connections, so its journal
    // has to stay without a connection.
    QTest::newRow("nobody listening")
        << QStringList{} << false << false << QStringList{"I:can not connect with device"}
        << QStringList{} << 0;
    // The user was promised a restart: it still happens, and the device is
    // enabled and the link closed before the error is shown.
    QTest::newRow("settings file cannot be written")
        << QStringList{} << true << true << QStringList{SuccessText, "E:Unable to write to %1"}
        << QStringList{"12 ~AuthServer=0", "1004"} + enableAndClose << 1;
}

void ModemApplyTest::endsFaultsWithDeviceEnabledAndLinkClosed()
{
    QFETCH(QStringList, terminalArguments);
    QFETCH(bool, reachable);
    QFETCH(bool, settingsBlocked);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, lastSteps);
    QFETCH(int, apnWrites);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(terminalArguments), qPrintable(terminal.error()));
    RefusingPort refused;
    SystemActionRecorder system;
    WindowFixture fixture;
    const AppSettingsPaths paths = settingsBlocked ? unwritableSettings(fixture) : fixture.paths();
    // Built here instead of through openActiveWindow(), because the row decides which settings
    // paths the window gets.
    fixture.window = std::make_unique<TLinkset>(paths);
    fixture.window->show();
    pointAtLoopback(fixture, reachable ? terminal.port() : refused.port());
    setControls(fixture, validModemPage(false, false));

    // Starts as true, so the row with the blocked settings file fails if the error box never
    // comes.
    bool linkOpenAtError = true;
    fixture.presenter.onPresent = [&](const platform::Message& message) {
        if (message.kind == platform::MessageKind::Error)
            linkOpenAtError = DeviceHandle != 0;
    };
    clickSet(fixture);

    // The path is known only at run time, so the table holds a "%1" that is filled in here.
    for (QString& message : messages)
        if (message.contains("%1"))
            message = message.arg(QFileInfo(paths.optionsFile).absoluteFilePath());
    QCOMPARE(described(fixture.presenter.messages), messages);
    if (settingsBlocked)
        QVERIFY(!linkOpenAtError);
    QCOMPARE(DeviceHandle, 0);
    // True for every row: a failed batch saves nothing, and the blocked path cannot be written.
    QVERIFY(!QFile::exists(paths.optionsFile));
    QVERIFY(!fixture.window->deviceActionRunning());

    const QStringList journal = steps(terminal.finalJournal());
    // Only the row whose batch went through gets its restart, although saving failed there.
    QCOMPARE(journal.contains("1004"), settingsBlocked);
    QCOMPARE(journal.count("connect"), reachable ? 1 : 0);
    QCOMPARE(journal.mid(journal.size() - lastSteps.size()), lastSteps);
    QCOMPARE(journal.count("12 APN=internet"), apnWrites);
}

// Looks into a running apply from a timer and, from inside it, tries to start further actions and
// to close the window.
void ModemApplyTest::keepsOneActionAtATime()
{
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    TLinkset& window = openActiveWindow(fixture);
    pointAtLoopback(fixture, terminal.port());
    setControls(fixture, validModemPage(false, false));
    auto* strip = fixture.control("BatchProgress");
    auto* label = fixture.control<QLabel>("BatchProgressLabel");
    QVERIFY(strip->isHidden());

    // Looks at the window between the batch's entries.
    QStringList shown;
    bool buttonsOffMidBatch = false;
    bool closedMidBatch = true;
    QTimer probe;
    // Much shorter than the pause between two entries, so the text of each entry is seen at least
    // once.
    probe.setInterval(5);
    // Texts already recorded are skipped, so the list holds each one once, in the order of
    // appearance.
    connect(&probe, &QTimer::timeout, [&] {
        if (!strip->isVisible() || shown.contains(label->text()))
            return;
        shown << label->text();
        // Acts on the third new text, inside the batch. The list grows by one for each new text,
        // so the part below runs exactly once.
        if (shown.size() != 3)
            return;
        buttonsOffMidBatch = !fixture.control("BitBtn1")->isEnabled() &&
                             !fixture.control("BitBtn2")->isEnabled() &&
                             !fixture.control("BitBtn3")->isEnabled();
        // Clicks that reach the handlers anyway start nothing.
        emit fixture.control<QAbstractButton>("BitBtn3")->clicked(false);
        // A disabled button ignores click(), so the signal is emitted directly to reach the
        // handler, whose own guard then has to turn the action away.
        emit fixture.control<QAbstractButton>("BitBtn1")->clicked(false);
        // The window must stay visible for now; the request is remembered and carried out when the
        // apply has ended.
        window.close();
        closedMidBatch = !window.isVisible();
    });
    probe.start();
    clickSet(fixture);
    probe.stop();

    QStringList expectedShown;
    const QStringList options = ModemHead + ServerOffOptions;
    // The strip counts from 1 and shows the option's name without its value, so the password
    // cannot appear in it.
    for (int i = 0; i < options.size(); ++i)
        expectedShown << BatchProgressStrip::entryText(i + 1, int(options.size()),
                                                       options[i].section('=', 0, 0));
    QCOMPARE(shown, expectedShown);
    QVERIFY(!shown.join('\n').contains(Password));
    QVERIFY(buttonsOffMidBatch);
    // The flag starts as true, so this also fails if the timer never got as far as trying to
    // close.
    QVERIFY(!closedMidBatch);
    QCOMPARE(described(fixture.presenter.messages), QStringList{SuccessText});

    // The close asked for mid-batch happens once the device is enabled again
    // and the link closed.
    QCOMPARE(DeviceHandle, 0);
    QVERIFY(strip->isHidden());
    QVERIFY(fixture.control("BitBtn1")->isEnabled());
    // clickSet() has returned, but the postponed close may need another turn of the event loop,
    // hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    const QStringList journal = steps(terminal.finalJournal());
    QCOMPARE(journal.count("connect"), 1);
    // The 5 has to equal the number of entries in EnableAndCloseSteps.
    QCOMPARE(journal.mid(journal.size() - 5), quillon::testing::EnableAndCloseSteps);
}

void ModemApplyTest::unreadableSavedPasswordMustBeTypedAgain_data()
{
    QTest::addColumn<QString>("edit"); // what the user does in the password field
    QTest::addColumn<bool>("applies");

    QTest::newRow("nothing") << "" << false;
    QTest::newRow("types a password") << "type" << true;
    // Backspace changes nothing in an empty field, yet it counts as the user's word that the
    // password is empty; moving the cursor, as in the next row, does not.
    QTest::newRow("clears the empty field on purpose") << "backspace" << true;
    QTest::newRow("only moves through the field") << "arrows" << false;
}

// A saved password that cannot be turned back restores as an empty field;
// "&Set" must not send that empty value over the device's password until the
// user has said what the password is.
void ModemApplyTest::unreadableSavedPasswordMustBeTypedAgain()
{
    QFETCH(QString, edit);
    QFETCH(bool, applies);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    // The marker makes the value look like a stored secret, while the text after it cannot be
    // turned back into a password.
    fixture.writeConfig(QStringLiteral("ModemPassword=") + platform::SecretStore::marker() +
                        QStringLiteral("%%damaged"));
    TLinkset& window = openActiveWindow(fixture);
    const QString warning = QStringLiteral("W:Notice:The saved modem password could not be read. "
                                           "Type it again before pressing Set.");
    QTRY_COMPARE(described(fixture.presenter.messages), QStringList{warning});
    // The warning from the start is dropped, so whatever is found later was caused by the click.
    fixture.presenter.messages.clear();
    pointAtLoopback(fixture, terminal.port());
    QStringList page = validModemPage(false, false);
    // Filling the password field here would decide the matter before the row's keys are typed, so
    // its entry is taken out of the page.
    page.removeIf([](const QString& entry) { return entry.startsWith("EDTpsw="); });
    setControls(fixture, page);

    auto* password = fixture.control<QLineEdit>("EDTpsw");
    password->setFocus();
    if (edit == "type")
        QTest::keyClicks(password, "new-pw");
    else if (edit == "backspace")
        QTest::keyClick(password, Qt::Key_Backspace);
    else if (edit == "arrows")
        QTest::keyClick(password, Qt::Key_Left);
    // Moves the focus away from the password field, so that finding it there at the end shows that
    // "&Set" put it back.
    fixture.control("APNEdit")->setFocus();
    clickSet(fixture);

    QCOMPARE(window.modemPage().savedPasswordUnreadable(), !applies);
    if (applies) {
        QCOMPARE(described(fixture.presenter.messages), QStringList{SuccessText});
        QCOMPARE(countEvent(terminal.finalJournal(), "connect"), 1);
        return;
    }
    // The click repeats the warning from the start and goes no further: no ARP flush, no open link
    // and no connection in the journal.
    QCOMPARE(described(fixture.presenter.messages), QStringList{warning});
    QCOMPARE(focusedName(), QStringLiteral("EDTpsw"));
    QCOMPARE(system.arpFlushes, 0);
    QCOMPARE(DeviceHandle, 0);
    QCOMPARE(countEvent(terminal.finalJournal(), "connect"), 0);
}

QTEST_MAIN(ModemApplyTest)
#include "tst_modem_apply.moc"
