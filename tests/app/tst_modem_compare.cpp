// SPDX-License-Identifier: GPL-3.0-or-later
// "Co&mpare…" on the modem page against the real library and a simulated
// terminal on loopback: what the dialog shows for each device state, that
// nothing is written or disabled, that the link ends closed, and what "Use
// device values" and "Save device values…" do.

#include "DeviceRig.h"
#include "control_settings.h"
#include "expected_options.h"

#include "dialogs/CompareWithDevice.h"
#include "link/PunParam.h"
#include "platform/IniFile.h"
#include "platform/Secrets.h"
#include "profile/ModemKeys.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using namespace dialogs;
using namespace profile;
using namespace quillon::link;

namespace
{

// The "=" inside makes sure "Key=Value" strings are split at the first "=" and no later. The tests
// also search the dialog rows and the saved file for this text, so it must be distinctive enough
// not to turn up there by chance.
const QString Password = QStringLiteral("s3cret=pw");

// The page the rows compare against: every value valid, the server off.
const QStringList PageControls = {
    "CMBModem=0",         "CMBConnect=1", "APNEdit=internet",         "EDTUserName=tech",
    "EDTpsw=" + Password, "EDTNum=*99#",  "EdtRedialTimeInterval=05", "EdtRedialCount=3",
    "CBAuthServer=off"};

// What "&Set" sends for that page, key by key in the read order.
const QStringList PageOptions = quillon::testing::modemHeadOptions("internet", Password, "*99#") +
                                quillon::testing::ServerOffOptions;

// Turns {"APN=other"} into {"--set", "APN=other"}, keeping the order; an empty list gives no
// arguments.
QStringList presets(const QStringList& options)
{
    QStringList arguments;
    for (const QString& option : options)
        arguments << "--set" << option;
    return arguments;
}

// The page's options with some replaced ("Key=Value") or dropped ("-Key").
QStringList deviceOptions(const QStringList& changes)
{
    // Works on a copy and replaces in place, so the options keep their order. A change whose key
    // is not in PageOptions matches nothing and has no effect; it is not appended.
    QStringList options = PageOptions;
    for (const QString& change : changes) {
        // "-APN" gives drop = true and key "APN"; "RedialCount=03" gives key "RedialCount", and
        // the whole string then takes the old option's place.
        const bool drop = change.startsWith('-');
        const QString key = drop ? change.mid(1) : change.section('=', 0, 0);
        for (QString& option : options)
            if (option.section('=', 0, 0) == key)
                option = drop ? QString() : change;
    }
    // Dropped options were only blanked in the loop above, because removing them there would
    // disturb the list being iterated. They go here in one sweep.
    options.removeAll(QString());
    return options;
}

// What the runner copies out of the dialog while it is up, so the test body can check it
// afterwards. The checks wait until then because QVERIFY and QCOMPARE return from the function
// they stand in. If the dialog never opens, "shown" stays false, which is how the tests recognise
// a refused compare.
struct DialogSeen {
    bool shown = false;
    QStringList rows;     // "Key | On device | On this page | State"
    QStringList tooltips; // "Key: tooltip" of the state cells that have one
    QString lostLine;
    QString keptLine;
    QStringList headers;
    QString title;
    bool actionButtonsGreyed = false; // "&Set" and "Co&mpare…" while the dialog is up
};

// A missing label and an empty one both give an empty string, so a test that expects no such line
// compares with QString() in either case.
QString labelText(const QDialog& dialog, const QString& name)
{
    const auto* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// The README's picture: QUILLON_COMPARE_SCREENSHOT names the file, taken of
// the dialog of the row with differing values.
void keepScreenshot(QDialog& dialog)
{
    // With the variable unset the path is empty and ordinary runs return at once. The tag in the
    // condition must match the name of the data row exactly, so renaming that row ends the picture
    // without any failure.
    const QString path = qEnvironmentVariable("QUILLON_COMPARE_SCREENSHOT");
    if (path.isEmpty() || QString::fromUtf8(QTest::currentDataTag()) !=
                              QLatin1String("values differ, password differs, plain hidden keys"))
        return;
    // The dialog has to be shown and given a moment of event handling before it is grabbed, or the
    // picture could miss layout and painting. It is hidden again so the rest of the runner goes on
    // as without a picture.
    dialog.resize(640, 560);
    dialog.show();
    QTest::qWait(50);
    dialog.grab().save(path);
    dialog.hide();
}

// Looks at the dialog, then presses the button named `press` (none: Close).
CompareWithDeviceDialog::Runner
lookThenPress(WindowFixture& fixture, DialogSeen& seen, const QString& press = QString(),
              std::function<void(CompareWithDeviceDialog&)> before = {})
{
    // "fixture" and "seen" are captured by reference and must outlive the installed runner;
    // "press" and "before" are copied because the parameters end with this call.
    return [&fixture, &seen, press, before](CompareWithDeviceDialog& dialog) {
        seen.shown = true;
        seen.title = dialog.windowTitle();
        const auto* table = dialog.findChild<QTableWidget*>("CompareTable");
        for (int c = 0; c < table->columnCount(); ++c)
            seen.headers << table->horizontalHeaderItem(c)->text();
        // One string per table row, cells joined by " | ", so a test can compare a whole row at
        // once. Tooltips are taken from column 3, the state, and kept only where there is one.
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            seen.rows << cells.join(" | ");
            if (!table->item(r, 3)->toolTip().isEmpty())
                seen.tooltips << cells[0] + ": " + table->item(r, 3)->toolTip();
        }
        seen.lostLine = labelText(dialog, "LostLinkLabel");
        seen.keptLine = labelText(dialog, "KeptFieldsLabel");
        // Read here because the buttons are greyed only while the action runs; after the click has
        // returned they are enabled again. Both must be disabled for this to be true.
        seen.actionButtonsGreyed = !fixture.control("BitBtn1")->isEnabled() &&
                                   !fixture.control("CompareBitBtn")->isEnabled();
        keepScreenshot(dialog);
        // Runs after everything above has been recorded, so what "before" changes in the dialog
        // does not show in "seen".
        if (before)
            before(dialog);
        // With no button named, the runner answers as if the dialog had been closed without a
        // choice.
        if (press.isEmpty())
            return int(QDialog::Rejected);
        // click() runs the connected slots before it returns, so the result is already set when it
        // is read on the next line.
        dialog.findChild<QAbstractButton*>(press)->click();
        return dialog.result();
    };
}

// Installs a runner for the length of a test. Declare it after the fixture and the DialogSeen its
// runner refers to: locals are destroyed in reverse order, so the runner is gone before they are.
struct RunnerScope {
    explicit RunnerScope(CompareWithDeviceDialog::Runner runner)
    {
        CompareWithDeviceDialog::setRunner(std::move(runner));
    }
    // Runs also when a failed check returns early from the test. Without it the next test could
    // call a runner whose references are dead.
    ~RunnerScope() { CompareWithDeviceDialog::setRunner({}); }
};

// click() is synchronous, so tests look at "seen" directly after this call. On a greyed button it
// does nothing, which keepsOneActionAtATime relies on.
void clickCompare(WindowFixture& fixture)
{
    fixture.control<QAbstractButton>("CompareBitBtn")->click();
}

// The full journal of an undisturbed compare: connect, request 1, one request 11 per option key in
// order, request 2, disconnect. With 17 keys that is 21 entries. Tests compare the whole list, so
// one extra request of another kind fails them.
QStringList readOnlySteps()
{
    QStringList expected = {"connect", "1"};
    for (const QString& key : modemOptionKeys())
        expected << "11 " + key;
    return expected << "2"
                    << "disconnect";
}

// Takes everything from the fourth field on: "APN | other | internet | differs" gives "differs".
// Empty cells still count as fields, so "Auth_URL |  |  | same" gives "same". A value containing "
// | " would shift the fields.
QStringList stateColumn(const QStringList& rows)
{
    QStringList states;
    for (const QString& row : rows)
        states << row.section(" | ", 3);
    return states;
}

// The window shown and active, linked to the terminal, its page as
// PageControls; nothing said yet.
void openFilledPage(WindowFixture& fixture, std::uint16_t port)
{
    // The messages are cleared last, so nothing said while the window opens or the controls are
    // set reaches a test's check for no messages.
    openActiveWindow(fixture);
    pointAtLoopback(fixture, port);
    setControls(fixture, PageControls);
    fixture.presenter.messages.clear();
}

// Builds the long runs in the expected state columns; repeated("same", 2) is {"same", "same"}, and
// 0 times gives an empty list.
QStringList repeated(const QString& word, int times)
{
    QStringList words;
    for (int i = 0; i < times; ++i)
        words << word;
    return words;
}

} // namespace

// QTEST_MAIN runs the private slots as tests, with showsDeviceStates called once per row of its
// _data slot. Each test builds its own terminal and window; the dialog's runner is shared static
// state, which RunnerScope resets.
class ModemCompareTest : public QObject
{
    Q_OBJECT

  private slots:
    void showsDeviceStates_data();
    void showsDeviceStates();
    void showsReadingProgress();
    void refusesNothingButAMissingLink();
    void usesDeviceValues();
    void savesDeviceValues();
    void keepsOneActionAtATime();
};

void ModemCompareTest::showsDeviceStates_data()
{
    QTest::addColumn<QStringList>("terminalArguments");
    // One state per table row, in table order, so the entries of a case must add up to 17. A new
    // option key means recounting each case.
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QStringList>("rows"); // full texts of the rows the case is about
    QTest::addColumn<QStringList>("tooltips");
    // Null for the cases where the link holds, which labelText also returns when the label is
    // absent.
    QTest::addColumn<QString>("lostLine");
    QTest::addColumn<bool>("linkLost");

    const QString same = "same";
    // Equal passwords are reported as "same" while both cells stay hidden, and an option empty on
    // both sides counts as "same", not as missing.
    QTest::newRow("device as the page, password same")
        << presets(PageOptions) << repeated(same, 17)
        << QStringList{"~MODEM | 2 (GPRS) | 2 (GPRS) | same",
                       "ModemPassword | (hidden) | (hidden) | same", "Auth_URL |  |  | same"}
        << QStringList{} << QString() << false;

    // The states count out as 2 same, APN, 1 same, RedialCount, 1 same, ModemPassword, 9 same,
    // ~AuthServer: 17 in all. RedialCount 03 against 3 differs because the texts are compared, not
    // the numbers. For the password the state is the one sign of a difference, as both cells say
    // "(hidden)".
    QTest::newRow("values differ, password differs, plain hidden keys")
        << QStringList{"--os", "NONE"} + presets(deviceOptions({"APN=other", "ModemPassword=old",
                                                                "~AuthServer=1", "RedialCount=03"}))
        << repeated(same, 2) + QStringList{"differs", same, "differs", same, "differs"} +
               repeated(same, 9) + QStringList{"differs"}
        << QStringList{"APN | other | internet | differs", "RedialCount | 03 | 3 | differs",
                       "ModemPassword | (hidden) | (hidden) | differs",
                       "~AuthServer | 1 | 0 | differs"}
        << QStringList{} << QString() << false;

    // Two options are present, so 15 of the 17 are "not on device". The dash marks an absent
    // option, unlike the blank cell of an option that is there but empty.
    QTest::newRow("absent keys on a fresh device")
        << presets({"~MODEM=2", "APN=internet"})
        << QStringList{same, "not on device", same} + repeated("not on device", 14)
        << QStringList{"ConnectMODEM | — | 1 (Y) | not on device",
                       "ModemPassword | — | (hidden) | not on device"}
        << QStringList{} << QString() << false;

    // Any value a write can store comes back whole, also one past the 200
    // bytes a read once had room for.
    QTest::newRow("long value read whole")
        << presets(deviceOptions({"ModemUserName=" + QString(250, 'u')}))
        << repeated(same, 5) + QStringList{"differs"} + repeated(same, 11)
        << QStringList{"ModemUserName | " + QString(250, 'u') + " | tech | differs"}
        << QStringList{} << QString() << false;

    // A value too long for any reply (only a preset can hold one) is refused
    // by the device rather than cut.
    QTest::newRow("one key unreadable")
        << presets(deviceOptions({"ModemUserName=" + QString(1100, 'u')}))
        << repeated(same, 5) + QStringList{"unreadable"} + repeated(same, 11)
        << QStringList{"ModemUserName | — | tech | unreadable"}
        << QStringList{"ModemUserName: status 2003: the device refused the request"} << QString()
        << false;

    // Request 1 opens the session; five reads are answered, then the link goes.
    QTest::newRow("link lost part-way")
        << presets(PageOptions) + QStringList{"--close-after", "6"}
        << repeated(same, 5) + repeated("unreadable", 12)
        << QStringList{"ModemUserName | — | tech | unreadable"}
        << QStringList{"ModemUserName: status 3003: the link was lost"}
        << QStringLiteral("The link was lost after 5 of 17 reads; the options not read say "
                          "\"unreadable\".")
        << true;
}

void ModemCompareTest::showsDeviceStates()
{
    QFETCH(QStringList, terminalArguments);
    QFETCH(QStringList, states);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, tooltips);
    QFETCH(QString, lostLine);
    QFETCH(bool, linkLost);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(terminalArguments), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    openFilledPage(fixture, terminal.port());
    DialogSeen seen;
    // Must be in place before the click, since the compare hands its dialog to the runner during
    // that click.
    RunnerScope runner(lookThenPress(fixture, seen));

    clickCompare(fixture);

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Compare with device"));
    QCOMPARE(seen.headers, (QStringList{"Option", "On device", "On this page", "State"}));
    QCOMPARE(stateColumn(seen.rows), states);
    // Looks for the listed rows only and prints the whole table on failure; the state column above
    // already covers the other rows.
    for (const QString& row : rows)
        QVERIFY2(seen.rows.contains(row), qPrintable(row + "\n" + seen.rows.join("\n")));
    for (const QString& tooltip : tooltips)
        QVERIFY2(seen.tooltips.contains(tooltip), qPrintable(seen.tooltips.join("\n")));
    QCOMPARE(seen.lostLine, lostLine);
    // Checked in each case, so neither equal nor differing nor absent passwords may put the page's
    // password into a cell.
    QVERIFY(!seen.rows.join("\n").contains(Password));
    QCOMPARE(described(fixture.presenter.messages), QStringList{});
    // The handle must be back at 0 after a lost link too, not just after an orderly close.
    QCOMPARE(DeviceHandle, 0);
    QCOMPARE(system.arpFlushes, 1);
    // Comparing must not save the page as a side effect.
    QVERIFY(!QFile::exists(fixture.paths().optionsFile));

    const QStringList journal = steps(terminal.finalJournal());
    // The first 7 steps are connect, request 1 and five reads. The terminal closes after 6
    // requests, so "drop" follows, and request 2 is not in the journal because the link is already
    // gone.
    if (linkLost)
        QCOMPARE(journal, readOnlySteps().mid(0, 7) + QStringList({"drop", "disconnect"}));
    else
        QCOMPARE(journal, readOnlySteps());
}

void ModemCompareTest::showsReadingProgress()
{
    TerminalRig terminal;
    // The delay holds back replies by 20 ms, which gives the 1 ms timer below time to fire between
    // reads. Without it the texts could pass faster than they are sampled.
    QVERIFY2(terminal.startTcp(presets(PageOptions) + QStringList{"--delay-ms", "20"}),
             qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    openActiveWindow(fixture);
    pointAtLoopback(fixture, terminal.port());
    DialogSeen seen;
    RunnerScope runner(lookThenPress(fixture, seen));
    // The window handles its events between reads; what the strip says then
    // names the read on its way.
    QStringList shown;
    // Declared after "shown", so the timer is destroyed before the list its slot writes to.
    QTimer watch;
    auto* label = fixture.control<QLabel>("BatchProgressLabel");
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!label->text().isEmpty() && !shown.contains(label->text()))
            shown << label->text();
    });
    watch.start(1);

    clickCompare(fixture);

    QVERIFY(seen.shown);
    // Three is enough to show that the text moves on. Sampling by timer can miss some of the 17
    // texts, so the full count is not demanded.
    QVERIFY2(shown.size() >= 3, qPrintable(shown.join("\n")));
    // Rebuilds the text from its own number: "Reading 6 of 17: ..." gives 6, and the key must be
    // entry 5 of the zero-based list. A text without a number gives 0 and an empty key, and so
    // fails the comparison.
    for (const QString& text : shown) {
        const int position = text.section(' ', 1, 1).toInt();
        QCOMPARE(text, QStringLiteral("Reading %1 of 17: %2")
                           .arg(position)
                           .arg(modemOptionKeys().value(position - 1)));
    }
    QVERIFY(!fixture.control("BatchProgress")->isVisible());
}

// No check of the page stops a compare; only a link that cannot be made does,
// with "&Set"'s own words.
void ModemCompareTest::refusesNothingButAMissingLink()
{
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    openActiveWindow(fixture);
    pointAtLoopback(fixture, terminal.port());
    // Empty required fields and a server switched on without an address: input a check of the page
    // could object to.
    setControls(fixture, {"EDTNum=", "EdtRedialTimeInterval=", "CBAuthServer=on",
                          "EDTAutoUPT=", "AuthServerIPEdt="});
    fixture.presenter.messages.clear();
    DialogSeen seen;
    RunnerScope runner(lookThenPress(fixture, seen));

    clickCompare(fixture);
    QVERIFY(seen.shown);
    QCOMPARE(described(fixture.presenter.messages), QStringList{});
    // The terminal has no presets and the field is empty, so both sides show a dash; the state
    // still goes by the device.
    QVERIFY(seen.rows.contains("ModemDialNumber | — | — | not on device"));

    // The runner still refers to this same object, so it is reset, not replaced. Otherwise "shown"
    // would be left true from the first compare.
    seen = DialogSeen{};
    RefusingPort refusing;
    pointAtLoopback(fixture, refusing.port());
    clickCompare(fixture);
    QVERIFY(!seen.shown);
    QCOMPARE(described(fixture.presenter.messages), QStringList{"I:can not connect with device"});
    QCOMPARE(DeviceHandle, 0);
}

void ModemCompareTest::usesDeviceValues()
{
    // A device with its server on by DNS; the page has the server off, and
    // the device has no APN and a malformed redial count.
    TerminalRig terminal;
    // The values differ from the page's so that a field left alone stands out. APN is left out and
    // RedialCount is no number, the two reasons for keeping a field. The URL holds a "=" of its
    // own to show that it is not cut there.
    QVERIFY2(terminal.startTcp(presets(
                 {"~MODEM=2", "ConnectMODEM=0", "RedialTimeInterval=7", "RedialCount=many",
                  "ModemUserName=devuser", "ModemPassword=devpw", "ModemDialNumber=*98#",
                  "ModemKeepLive=1", "AutoUPLogTime=90", "AuthServerCheckMode=1", "AuthServerREQ=5",
                  "ASTimeOut=20", "AuthServerIP=0.0.0.0", "Auth_DNS=8.8.4.4",
                  "Auth_URL=http://auth.example/?a=b", "~AuthServer=1"})),
             qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    openFilledPage(fixture, terminal.port());
    DialogSeen seen;
    // The button is pressed after the dialog has been recorded, so "keptLine" is what the user
    // reads before deciding.
    RunnerScope runner(lookThenPress(fixture, seen, "UseDeviceValuesButton"));

    clickCompare(fixture);

    QCOMPARE(seen.keptLine,
             QStringLiteral("\"Use device values\" leaves these fields as they are: APN (not on "
                            "device), RedialCount (not a valid value)."));
    // Control by control, the page after the values were taken. APNEdit and EdtRedialCount still
    // hold PageControls' "internet" and "3"; EdtRedialTimeInterval, for one, went from "05" to
    // "7".
    const QStringList expected = {"CMBModem=0",
                                  "CMBConnect=0",
                                  "APNEdit=internet",
                                  "EdtRedialTimeInterval=7",
                                  "EdtRedialCount=3",
                                  "EDTUserName=devuser",
                                  "EDTNum=*98#",
                                  "CBAuthServer=checked",
                                  "CMBKeep=1",
                                  "EDTAutoUPT=90",
                                  "CMDChcekM=1",
                                  "Edit2=5",
                                  "Edit3=20",
                                  "DNSIPEdit=8.8.4.4",
                                  "URLEdit=http://auth.example/?a=b",
                                  "RadioButton4=checked",
                                  "AuthServerIPEdt=0.0.0.0"};
    // Built from the names in "expected", so the two lists line up and a failure names the first
    // control that is wrong. Only the name is cut at "=", which leaves the "=" in the URL alone.
    QStringList shown;
    for (const QString& entry : expected)
        shown << entry.section('=', 0, 0) + "=" +
                     shownValue(fixture.control(entry.section('=', 0, 0)));
    QCOMPARE(shown, expected);
    // The password was read, so it is taken (the field shows only dots).
    QCOMPARE(fixture.control<QLineEdit>("EDTpsw")->text(), QStringLiteral("devpw"));
    // The page's interplay followed: the group is usable, DNS and URL show.
    QVERIFY(fixture.control("GBAuthServer")->isEnabled());
    QVERIFY(fixture.control("DNSIPEdit")->isVisible());
    QVERIFY(fixture.control("URLEdit")->isVisible());
    QVERIFY(!fixture.control("AuthServerIPEdt")->isVisible());
    QCOMPARE(described(fixture.presenter.messages), QStringList{});
    // The values are on the page only: nothing has been saved, and the next check finds no request
    // 12 in the terminal's journal.
    QVERIFY(!QFile::exists(fixture.paths().optionsFile));
    QCOMPARE(requestsOf(terminal.finalJournal(), 12).size(), 0);
}

void ModemCompareTest::savesDeviceValues()
{
    TerminalRig terminal;
    // Dropping APN lets the test see what the saved file does with an option the device lacks.
    QVERIFY2(terminal.startTcp(presets(deviceOptions({"-APN"}))), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    openActiveWindow(fixture);
    pointAtLoopback(fixture, terminal.port());
    setControls(fixture, PageControls);
    QString suggested;
    QString savedLine;
    const QString chosen = fixture.dir.filePath("kept.ini");
    DialogSeen seen;
    RunnerScope runner(
        lookThenPress(fixture, seen, QString(), [&](CompareWithDeviceDialog& dialog) {
            // Replaces the file chooser, which would otherwise wait for a user. It has to be set
            // before the save button is clicked; it keeps the proposed name for checking and
            // answers with a path in the fixture's folder.
            dialog.chooseSaveFile = [&](QWidget*, const QString& proposal) {
                suggested = proposal;
                return chosen;
            };
            dialog.findChild<QAbstractButton*>("SaveDeviceValuesButton")->click();
            // Read while the dialog is still alive; the label belongs to it.
            savedLine = dialog.findChild<QLabel*>("SavedToLabel")->text();
        }));

    const QDate today = QDate::currentDate();
    clickCompare(fixture);

    QVERIFY(seen.shown);
    // Only the file name is compared, so the folder proposed with it does not matter. The name
    // carries the device's address and the day as yyyy-MM-dd.
    QCOMPARE(QFileInfo(suggested).fileName(),
             QStringLiteral("device-127.0.0.1-%1.ini").arg(today.toString(Qt::ISODate)));
    const platform::IniFile profile(chosen);
    // Uses the window's own key file; the password in the saved file can be revealed with that
    // key.
    const platform::SecretStore secrets(fixture.paths().keyFile);
    // Puts "Key=Value" together again from the file and compares it with what the terminal was
    // given. Only the password goes through reveal(); the others are stored as they are.
    for (const QString& option : deviceOptions({"-APN"})) {
        const QString key = option.section('=', 0, 0);
        const QString stored = profile.readString("Config", key);
        QCOMPARE(key + "=" + (key == "ModemPassword" ? secrets.reveal(stored) : stored), option);
    }
    QCOMPARE(profile.readString("Config", "APN"), QString());
    // Searches the raw bytes, since reading by key would miss a clear password stored somewhere
    // else in the file.
    QFile raw(chosen);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.readAll().contains(Password.toUtf8()));
    // Saving the device's values goes to the chosen file and must not create the window's own
    // options file.
    QVERIFY(!QFile::exists(fixture.paths().optionsFile));
    QCOMPARE(described(fixture.presenter.messages), QStringList{});
    // Where the file went, in the dialog and below the pages once it closed.
    QCOMPARE(savedLine, "Saved to " + chosen);
    QCOMPARE(fixture.control<QLabel>("ActionOutcome")->text(),
             "Device values saved to " + chosen + ".");
}

void ModemCompareTest::keepsOneActionAtATime()
{
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    openFilledPage(fixture, terminal.port());

    // While "&Set" runs, "Co&mpare…" is greyed, and a click on it starts nothing.
    bool compareGreyedDuringSet = false;
    DialogSeen seen;
    RunnerScope runner(lookThenPress(fixture, seen));
    // Called when "&Set" presents a message, a moment at which the action is still running. The
    // click inside tries to start a compare right then; "seen.shown" tells whether it did.
    fixture.presenter.onPresent = [&](const platform::Message&) {
        compareGreyedDuringSet = !fixture.control("CompareBitBtn")->isEnabled();
        clickCompare(fixture);
    };
    fixture.control<QAbstractButton>("BitBtn1")->click();
    QVERIFY(compareGreyedDuringSet);
    QVERIFY(!seen.shown);

    // While the compare runs (its dialog up), "&Set" is greyed.
    fixture.presenter.onPresent = {};
    clickCompare(fixture);
    QVERIFY(seen.shown);
    QVERIFY(seen.actionButtonsGreyed);
    // Both buttons must come back once the compare is over, or the page could start no further
    // action.
    QVERIFY(fixture.control("BitBtn1")->isEnabled());
    QVERIFY(fixture.control("CompareBitBtn")->isEnabled());
}

// Provides main() with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(ModemCompareTest)
#include "tst_modem_compare.moc"
