// SPDX-License-Identifier: GPL-3.0-or-later
// "Set" on the wireless page: its field checks, the key problems that stop
// it, the link it opens from its own fields, and whole runs against the
// simulated terminal on loopback and on a pseudo-terminal.

#include "DeviceRig.h"
#include "wireless_fixture.h"
#include "wireless_steps.h"

#include "app/TypingLimit.h"
#include "dialogs/IPConfig.h"
#include "link/PunParam.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

using namespace app;
using namespace dialogs;
using namespace quillon::link;

namespace
{

// A serial port name the library maps to a path that does not exist, so an
// RS232 run that gets as far as the link fails at once.
const char* const MissingComVariable = "COMMPRO_COM7";

// The page ready to go: Active, TCP/IP to the loopback port, a network name,
// and the serial fields filled for the runs that switch to RS232.
void fillPage(const WirelessFixture& f, std::uint16_t port)
{
    // This name comes back as SSID=Lab in WepOptions, so the two must change together.
    f.edit(QStringLiteral("WirelessNetEdt"))->setText(QStringLiteral("Lab"));
    f.edit(QStringLiteral("AddressIPEdt"))->setText(QStringLiteral("127.0.0.1"));
    // The caller decides where the link leads: a port that refuses, the simulated terminal's port,
    // or 1 for the serial run, where the field plays no part.
    f.edit(QStringLiteral("PortEdtWire"))->setText(QString::number(port));
    f.edit(QStringLiteral("DeviceIdEdt"))->setText(QStringLiteral("1"));
    // 7 is the number in MissingComVariable, so a serial run fails at the link unless the test
    // sets another COM number.
    f.edit(QStringLiteral("ComIDEdit"))->setText(QStringLiteral("7"));
    f.edit(QStringLiteral("BaudRateEdit"))->setText(QStringLiteral("115200"));
}

// The tests read the messages and the journal straight after this call, so they rely on click()
// running the whole of Set before it returns.
void clickSet(const WirelessFixture& f)
{
    f.control<QPushButton>(QStringLiteral("SetBitB"))->click();
}

// What a run against a fresh terminal sends: the session, the disable, the
// "~OS" probe, for each option a read of its key and its write (a fresh
// terminal holds none of them; a failing write is tried once more); then the
// enable sequence and the session's end.
QStringList expectedSteps(const QStringList& options, const QStringList& failing = {})
{
    // For the 16 entries of WepOptions this gives 37 steps: 4 to open, 12 options with a value at
    // two steps each, 4 empty ones at one step each, and 5 to close. Order matters, as the tests
    // compare the list with the journal entry by entry.
    QStringList out{"connect", "1", "1003", "11 ~OS"};
    for (const QString& option : options) {
        const QString key = option.section(QLatin1Char('='), 0, 0);
        const bool fails = failing.contains(key);
        // The terminal starts empty: an empty value equals the missing
        // option, so only its read goes out.
        const bool empty = option.endsWith(QLatin1Char('='));
        // A retry repeats the read as well as the write, so a failing SSID adds two steps and the
        // 37 become 39.
        for (int attempt = 0; attempt < (fails ? 2 : 1); ++attempt) {
            out << QStringLiteral("11 ") + key;
            // The write goes through journalledOption because the journal masks the keys; a plain
            // comparison would fail on them.
            if (!empty)
                out << QStringLiteral("12 ") + journalledOption(option);
        }
    }
    // writesOptionsOverNetwork cuts exactly these five steps off the end to get the state at the
    // message box, so its number must follow any change here.
    return out + QStringList{"1002", "1002", "1014", "2", "disconnect"};
}

// What Set sends, in this order, when fillPage's values are combined with WirelessModelCob at
// index 0 and 0123456789 as the first key. Both network runs with that setup compare against it.
const QStringList WepOptions{
    "WIFI=1",         "SSID=Lab",       "NetworkType=Infra", "AuthMode=OPEN",
    "EncrypType=WEP", "DefaultKeyID=1", "Key1Type=0",        "Key1Str=0123456789",
    "Key2Type=0",     "Key2Str=",       "Key3Type=0",        "Key3Str=",
    "Key4Type=0",     "Key4Str=",       "WPAPSK=",           "wifidhcp=1"};

} // namespace

// Every test builds its own fixture, so page and settings file start fresh. The usual path is
// fillPage, play for the row's changes, clickSet, then a comparison of messages, journal and saved
// options. The environment, the clipboard and DeviceHandle belong to the process and outlive a
// single test. Each slot ending in _data feeds the rows to the slot of the same name.
class WirelessApplyTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void endsBeforeTheLink_data();
    void endsBeforeTheLink();
    void enterStartsSet();
    void filtersLinkFieldKeys_data();
    void filtersLinkFieldKeys();
    void switchesLinkHalves_data();
    void switchesLinkHalves();
    void opensAddressDialogs();
    void writesOptionsOverNetwork();
    void reportsFailedWrite();
    void keepsOptionsBackWhenSettingsCannotBeSaved();
    void writesOptionsOverSerialLine();
};

void WirelessApplyTest::initTestCase()
{
    // Qt Test runs initTestCase before the other slots, so the mapping is in place before any row
    // opens COM7.
    qputenv(MissingComVariable, "/nonexistent/quillon-test-tty");
}

void WirelessApplyTest::endsBeforeTheLink_data()
{
    // A script for play(), its actions separated by '|' and carried out on top of the values from
    // fillPage. An empty script leaves those values as they are.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus"); // "" = not looked at
    QTest::addColumn<int>("format");    // key format afterwards, -1 = not looked at
    // Flushes and kills are counted per click. They also show how far a run got: rows stopped by a
    // field check or a key problem expect 0 for both.
    QTest::addColumn<int>("flushes");
    QTest::addColumn<int>("kills");

    // The key rows start from format 2 and expect 0, 1 or 3 afterwards, so the result cannot be
    // mistaken for the starting value.
    const QString wep = QStringLiteral("pick:WirelessModelCob=0|pick:PasswordModeCob=2|");
    QTest::newRow("empty network name")
        << "set:WirelessNetEdt="
        << QStringList{"I:ID(SSID) can not be null,you must input it,please!"} << "WirelessNetEdt"
        << -1 << 0 << 0;
    // Spaces and a tab count as no name at all, with the same message and focus as the empty
    // field.
    QTest::newRow("blank network name")
        << "set:WirelessNetEdt= \t "
        << QStringList{"I:ID(SSID) can not be null,you must input it,please!"} << "WirelessNetEdt"
        << -1 << 0 << 0;
    QTest::newRow("address 0.0.0.0")
        << "nomask|set:AddressIPEdt=0.0.0.0"
        << QStringList{"W:提示:AddressIP can not be null,you must input it ,pls!"} << "AddressIPEdt"
        << -1 << 0 << 0;
    QTest::newRow("blank port")
        << "set:PortEdtWire=  "
        << QStringList{"W:notice:PortEdtWire can not be null,you must input it ,pls!"}
        << "PortEdtWire" << -1 << 0 << 0;
    // Keys 2 and 3 both have a problem, but only key 2 gets a message and the focus. The format
    // afterwards is the last number of that key's record, here 0.
    QTest::newRow("key problems p2=0, p3=1: the first one")
        << wep + "rec:2=0,,0|rec:3=0,abc,1"
        << QStringList{"W:notice:pls enter 64-bit(104+24)-10 hexadecimal digits"}
        << "WepPasswordEdt2" << 0 << 0 << 0;
    QTest::newRow("key problem p1=1")
        << wep + "rec:1=0,abc,1" << QStringList{"W:notice:Password 1 can not less 26"}
        << "WepPasswordEdt1" << 1 << 0 << 0;
    QTest::newRow("key problem p4=3 stops as well")
        << wep + "rec:4=0,abc,3" << QStringList{"W:notice:pls 128-bit(104+24)-13 ASCII characters"}
        << "WepPasswordEdt4" << 3 << 0 << 0;
    QTest::newRow("RS232 empty device number")
        << "rs232|set:DeviceIdEdt= "
        << QStringList{"W:notice:DeviceId can not be null,you must input it ,pls!"} << "DeviceIdEdt"
        << -1 << 0 << 0;
    QTest::newRow("RS232 empty COM number")
        << "rs232|set:ComIDEdit="
        << QStringList{"W:notice:ComPort can not be null,you must input it ,pls!"} << "ComIDEdit"
        << -1 << 0 << 0;
    QTest::newRow("RS232 empty baud rate")
        << "rs232|set:BaudRateEdit="
        << QStringList{"W:notice:BaudRate can not be null,you must input it ,pls!"}
        << "BaudRateEdit" << -1 << 0 << 0;
    // The run goes past the empty name and the key record and fails only at the link, hence the
    // one kill. The format stays at the 2 picked at the start, as no key problem is handled.
    QTest::newRow("RS232 checks neither the name nor key problems")
        << wep + "rs232|set:WirelessNetEdt=|rec:1=0,,0|radio:2|set:WepPasswordEdt2=abcde"
        << QStringList{"I:can not connect with device"} << "" << 2 << 0 << 1;
    QTest::newRow("Disable still checks the selected key")
        << "pick:WirelessModelCob=0|disable|set:WepPasswordEdt1=abc"
        << QStringList{"I:can not less 10 "} << "" << 0 << 0 << 0;
    // With Disable the blank port is not caught by the field check that stops an Active run before
    // any flush. It fails later, when the text is converted, so one flush has been made.
    QTest::newRow("Disable, empty port: conversion error after the flush")
        << "disable|set:PortEdtWire=" << QStringList{"E:'' is not a valid integer value"} << ""
        << -1 << 1 << 0;
    // 65536 is a valid integer but one more than 16 bits can hold, so it passes the conversion and
    // fails the range check.
    QTest::newRow("port 65536") << "set:PortEdtWire=65536" << QStringList{"E:Range check error"}
                                << "" << -1 << 1 << 0;
    // The kill is counted although no link is tried: on the serial side it comes before the
    // numbers are converted.
    QTest::newRow("RS232 device number 65536")
        << "rs232|set:DeviceIdEdt=65536" << QStringList{"E:Range check error"} << "" << -1 << 0
        << 1;
    // Both fields are bad, and only the baud rate's error appears. That fixes the order of
    // conversion: had the device number come first, the message would be the range error.
    QTest::newRow("RS232 baud rate converted first")
        << "rs232|set:BaudRateEdit=12x|set:DeviceIdEdt=65536"
        << QStringList{"E:'12x' is not a valid integer value"} << "" << -1 << 0 << 1;
    QTest::newRow("unreachable device")
        << "" << QStringList{"I:can not connect with device"} << "" << -1 << 1 << 0;
    QTest::newRow("address never typed")
        << "set:AddressIPEdt=" << QStringList{"I:can not connect with device"} << "" << -1 << 1
        << 0;
}

// Nothing is saved and no link stays open; a second click goes the same way,
// so nothing of the first is left behind.
void WirelessApplyTest::endsBeforeTheLink()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(int, format);
    // Kept alive for the whole test, so both clicks meet the same refusing port.
    RefusingPort refusing;
    SystemActionRecorder actions;
    WirelessFixture f;
    TLinkset& window = f.openPage();
    fillPage(f, refusing.port());
    play(f, steps);
    // Taken after the row's steps, since those may change the limit themselves; only a change made
    // by the click should count.
    const int limit = typingLimit(f.keyEdit(1));

    for (int click = 1; click <= 2; ++click) {
        clickSet(f);
        QCOMPARE(described(f.presenter.messages), messages);
        // Cleared so that the second click is judged by its own messages alone.
        f.presenter.messages.clear();
        // The problems must be gone after each click, yet the next click has to report the same
        // one, so each run collects them anew.
        QVERIFY(window.wirelessPage().KeyProblems.isEmpty());
        QCOMPARE(DeviceHandle, 0);
        // Focus may arrive only after events are processed, so this waits for it instead of
        // comparing once.
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget(), f.control(focus));
        if (format >= 0)
            QCOMPARE(f.list(QStringLiteral("PasswordModeCob"))->currentIndex(), format);
        // Selecting the format runs no handler: the typing limits stay.
        QCOMPARE(typingLimit(f.keyEdit(1)), limit);
    }
    QFETCH(int, flushes);
    QFETCH(int, kills);
    // The columns hold counts per click and the recorder saw two clicks. A row with kills 1
    // expects two entries, a row with 0 an empty list.
    QCOMPARE(actions.arpFlushes, 2 * flushes);
    QCOMPARE(actions.killed, QStringList(2 * kills, QStringLiteral("rscagent.dll")));
    QVERIFY(!QFileInfo::exists(f.paths().optionsFile));
}

void WirelessApplyTest::enterStartsSet()
{
    // The name is left empty on purpose: the message of Set's own check proves that Return started
    // it, and no device is needed.
    WirelessFixture f;
    f.openPage();
    QLineEdit* name = f.edit(QStringLiteral("WirelessNetEdt"));
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(f.messageTexts(), QStringList{"ID(SSID) can not be null,you must input it,please!"});
}

void WirelessApplyTest::filtersLinkFieldKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys"); // '\b' backspace, '^' Ctrl+V
    QTest::addColumn<QString>("expected");
    for (const char* field : {"PortEdtWire", "DeviceIdEdt", "ComIDEdit", "BaudRateEdit"}) {
        // The letters, the dot, the space and the minus sign are dropped, leaving 123.
        QTest::newRow(qPrintable(QStringLiteral("%1 keeps digits").arg(field)))
            << field << "1a2.b -3"
            << "123";
        QTest::newRow(qPrintable(QStringLiteral("%1 backspace").arg(field))) << field << "12\b"
                                                                             << "1";
        // The clipboard holds x9, so typing 1 and pasting gives 1x9: the filter acts on typed
        // keys, not on the text as a whole.
        QTest::newRow(qPrintable(QStringLiteral("%1 paste is not filtered").arg(field)))
            << field << "1^"
            << "1x9";
    }
}

void WirelessApplyTest::filtersLinkFieldKeys()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    WirelessFixture f;
    f.openPage();
    play(f, QStringLiteral("rs232"));
    // The port field is disabled while RS232 is selected and would take no keys, so this row goes
    // back to the network half.
    if (field == QLatin1String("PortEdtWire"))
        f.control<QRadioButton>(QStringLiteral("TC_IPRadio"))->setChecked(true);
    QApplication::clipboard()->setText(QStringLiteral("x9"));
    QLineEdit* edit = f.edit(field);
    edit->clear();
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else if (key == u'^')
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(edit, key.toLatin1());
    }
    QTEST(edit->text(), "expected");
}

void WirelessApplyTest::switchesLinkHalves_data()
{
    // One digit per control, in the order named beside the column, 1 for enabled. The order must
    // match the lists given to flags() below.
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("network"); // GroupBox4, AddressIPEdt, PortEdtWire
    QTest::addColumn<QString>("serial");  // GroupBox5, DeviceIdEdt, Edit5, ComIDEdit, BaudRateEdit
    QTest::newRow("RS232") << "RS232Radio"
                           << "000"
                           << "11111";
    QTest::newRow("TC/IP again") << "TC_IPRadio"
                                 << "111"
                                 << "00000";
}

void WirelessApplyTest::switchesLinkHalves()
{
    QFETCH(QString, radio);
    WirelessFixture f;
    f.openPage();
    // Selected first in both rows, so that the TC/IP row tests a real switch back and not the
    // state the page opened with.
    f.control<QRadioButton>(QStringLiteral("RS232Radio"))->setChecked(true);
    f.control<QRadioButton>(radio)->setChecked(true);
    const auto flags = [&](const QStringList& names) {
        QString out;
        for (const QString& name : names) {
            const QWidget* control = f.control(name);
            // Asking relative to the parent reads the control's own state. A plain isEnabled()
            // would report 0 for every field in a disabled group box, whether or not the field
            // itself was switched.
            out +=
                control->isEnabledTo(control->parentWidget()) ? QLatin1Char('1') : QLatin1Char('0');
        }
        return out;
    };
    QTEST(flags({"GroupBox4", "AddressIPEdt", "PortEdtWire"}), "network");
    QTEST(flags({"GroupBox5", "DeviceIdEdt", "Edit5", "ComIDEdit", "BaudRateEdit"}), "serial");
    QCOMPARE(f.edit(QStringLiteral("Edit5"))->text(), QStringLiteral("COM"));
}

// Every click opens another address dialog, none of them modal.
void WirelessApplyTest::opensAddressDialogs()
{
    WirelessFixture f;
    f.openPage();
    const auto openDialogs = [] {
        int count = 0;
        // The class name is compared as text, so it needs its namespace. Hidden dialogs are not
        // counted, even if they still exist.
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->inherits("dialogs::TIPconfigFrm") && widget->isVisible();
        return count;
    };
    auto* button = f.control<QPushButton>(QStringLiteral("IPoptionsBitB"));
    button->click();
    button->click();
    QCOMPARE(openDialogs(), 2);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    closeAllIpConfigDialogs();
    QTRY_COMPARE(openDialogs(), 0);
}

void WirelessApplyTest::writesOptionsOverNetwork()
{
    TerminalRig rig;
    QVERIFY2(rig.startTcp(rig.storeArguments()), qPrintable(rig.error()));
    SystemActionRecorder actions;
    WirelessFixture f;
    f.openPage();
    fillPage(f, rig.port());
    play(f, QStringLiteral("pick:WirelessModelCob=0|set:WepPasswordEdt1=0123456789"));
    SaveDhcpChoice();
    // Read before the click, so it is the text Set will work with; displayText() includes the
    // blanks of the input mask.
    const QString address = f.edit(QStringLiteral("AddressIPEdt"))->displayText();

    // While the outcome is on screen the device is still disabled.
    QStringList stepsAtBox;
    // Read while the message is up, which proves that the settings are on disk before the outcome
    // is reported.
    QByteArray settingsAtBox;
    f.presenter.onPresent = [&](const platform::Message&) {
        stepsAtBox = steps(rig.journal());
        QFile file(f.paths().optionsFile);
        if (file.open(QIODevice::ReadOnly))
            settingsAtBox = file.readAll();
    };
    clickSet(f);

    QCOMPARE(described(f.presenter.messages), QStringList{"I:Set successfully!"});
    const QStringList expected = expectedSteps(WepOptions);
    // Leaves the first 32 of the 37 steps: all options are out, but the enable sequence has not
    // begun.
    QCOMPARE(stepsAtBox, expected.mid(0, expected.size() - 5));
    QCOMPARE(steps(rig.finalJournal()), expected);
    // The keys the journal masks reached the device as typed.
    const QMap<QString, QString> onDevice = rig.deviceOptions();
    // section('=', 1) takes everything after the first '='. For an option the device lacks,
    // value() returns an empty string, which equals the empty value expected.
    for (const QString& option : WepOptions)
        // An empty value is never written to a device without the option.
        QCOMPARE(onDevice.value(option.section('=', 0, 0)), option.section('=', 1));
    // The address as the masked edit shows it, blanks and all.
    QCOMPARE(address, QStringLiteral("127.0  .0  .1  "));
    // Compared as raw bytes, so the blanks at the end of the address count as well.
    QCOMPARE(settingsAtBox,
             "[Config]\nlocatIP=127.0  .0  .1  \nPort=" + QByteArray::number(rig.port()) + "\n");
    QCOMPARE(actions.arpFlushes, 1);
    QCOMPARE(DeviceHandle, 0);
    QVERIFY(f.control(QStringLiteral("SetBitB"))->isEnabled());
}

void WirelessApplyTest::reportsFailedWrite()
{
    TerminalRig rig;
    QVERIFY2(rig.startTcp({"--fail-write", "SSID"}), qPrintable(rig.error()));
    SystemActionRecorder actions;
    WirelessFixture f;
    f.openPage();
    fillPage(f, rig.port());
    play(f, QStringLiteral("pick:WirelessModelCob=0|set:WepPasswordEdt1=0123456789"));
    SaveDhcpChoice();

    clickSet(f);

    QCOMPARE(described(f.presenter.messages), QStringList{"I:Set fali!"});
    // One failing option does not end the run: the options after SSID are still sent and the
    // device is enabled again.
    QCOMPARE(steps(rig.finalJournal()), expectedSteps(WepOptions, {"SSID"}));
    // The link settings stay saved although a write to the device failed.
    QCOMPARE(configKeys(f.paths().optionsFile), (QStringList{"locatIP", "Port"}));
    QCOMPARE(DeviceHandle, 0);
}

// The settings are saved before any option goes out; when that fails,
// nothing is written, the device is enabled again and the link closed, and
// then the error is shown.
void WirelessApplyTest::keepsOptionsBackWhenSettingsCannotBeSaved()
{
    TerminalRig rig;
    QVERIFY2(rig.startTcp(), qPrintable(rig.error()));
    SystemActionRecorder actions;
    WirelessFixture f;
    // The directory "missing" is never created, so the options file cannot be written; the key
    // file keeps its usual path.
    const AppSettingsPaths unwritable{f.dir.filePath(QStringLiteral("missing/options.ini")),
                                      f.paths().keyFile};
    f.openPage(&unwritable);
    fillPage(f, rig.port());
    SaveDhcpChoice();

    QStringList stepsAtBox;
    f.presenter.onPresent = [&](const platform::Message&) { stepsAtBox = steps(rig.journal()); };
    clickSet(f);

    QCOMPARE(f.presenter.messages.size(), 1);
    QCOMPARE(f.presenter.messages.first().kind, platform::MessageKind::Error);
    QVERIFY2(f.presenter.messages.first().text.startsWith(QStringLiteral("Unable to write to ")) &&
                 f.presenter.messages.first().text.contains(QStringLiteral("options.ini")),
             qPrintable(f.presenter.messages.first().text));
    // Only the first seven steps are compared here, as the journal may or may not hold the
    // disconnect by now. The "~OS" probe is absent, so the save comes before it.
    QCOMPARE(stepsAtBox.mid(0, 7),
             (QStringList{"connect", "1", "1003", "1002", "1002", "1014", "2"}));
    QCOMPARE(steps(rig.finalJournal()),
             (QStringList{"connect", "1", "1003", "1002", "1002", "1014", "2", "disconnect"}));
    QCOMPARE(DeviceHandle, 0);
}

void WirelessApplyTest::writesOptionsOverSerialLine()
{
    TerminalRig rig;
    QVERIFY2(rig.startSerial(), qPrintable(rig.error()));
    // COM5 leads to the pseudo-terminal; COM7 stays mapped to the missing path for the other rows.
    qputenv("COMMPRO_COM5", rig.serialPath().toLocal8Bit());
    SystemActionRecorder actions;
    WirelessFixture f;
    f.openPage();
    fillPage(f, 1);
    // With Disable, WIFI=0 is the only option sent, so no key or network name has to be set up.
    play(f, QStringLiteral("rs232|set:ComIDEdit=5|disable"));

    QStringList stepsAtBox;
    f.presenter.onPresent = [&](const platform::Message&) { stepsAtBox = steps(rig.journal()); };
    clickSet(f);

    QCOMPARE(described(f.presenter.messages), QStringList{"W:notice:Set successfully!"});
    QCOMPARE(actions.killed, QStringList{"rscagent.dll"});
    QCOMPARE(actions.arpFlushes, 0);
    // 1002 belongs to the enable sequence, so its absence shows that the device is still disabled
    // while the message is up.
    QVERIFY(!stepsAtBox.contains(QStringLiteral("1002")));
    QStringList expected = expectedSteps({"WIFI=0"});
    expected.removeAll(QStringLiteral("disconnect")); // the line closes with the terminal
    QStringList journal = steps(rig.finalJournal());
    // Removed from both lists, so the result does not depend on whether the terminal recorded the
    // end of the line.
    journal.removeAll(QStringLiteral("disconnect"));
    QCOMPARE(journal, expected);
    // The full content: a serial run saves its three serial values and neither the address nor the
    // port of the network half.
    QCOMPARE(configLines(f.paths().optionsFile),
             (QStringList{"DeviceID=1", "COMPort=5", "Baudrate=115200"}));
}

QTEST_MAIN(WirelessApplyTest)
#include "tst_wireless_apply.moc"
