// SPDX-License-Identifier: GPL-3.0-or-later
// The three device actions (connection test, modem apply, wireless apply)
// against every fault the simulated terminal can inject, one row per
// (fault, action). Whatever the fault, every row must hold the same
// promises: the action ends in bounded time with the window still handling
// events, it tells the user the outcome in its own words, a link it opened is
// closed with the device enabled again while the link still works, the
// settings file changes only on success, and the device restarts only when
// every option reached it.
//
// Runtime: a batch pauses 100 ms after each entry and each call waits up to
// its time-out, so rows are chosen to keep the whole matrix within a few
// minutes:
// - faults that cost a time-out per entry (no reply to 12) run against a
//   device that already holds every entry but the first, so only one write
//   waits (twice);
// - "--close-after k" runs against that device too, so k covers every
//   request of the action (open, disable, probe, a read, a write, the reads of
//   equal entries, restart, enables, close) in 25 requests instead of 40;
// - a reply delayed past its time-out already stops the session open (1000
//   ms), so 1100 ms and 2100 ms (past the longest time-out) end there.

#include "DeviceRig.h"
#include "control_settings.h"
#include "expected_options.h"
#include "wireless_fixture.h"

#include "link/LibraryCalls.h"
#include "link/PunParam.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

using namespace app;
using namespace quillon::link;

namespace
{

enum Action { ConnectTest, ModemApply, WirelessApply };
enum Outcome { Success, Failure, NoLink };
// What the device holds before the action: nothing, or every entry of the
// action's list but the first (so that one entry is written and the rest
// are found equal).
enum DeviceState { Fresh, AllButFirstEqual };

const char* const ActionNames[] = {"connect test", "modem apply", "wireless apply"};

// The messages each action has for its outcomes, as recorded ("I:"
// information, "P:" plain).
QString messageFor(Action action, Outcome outcome)
{
    static const QString texts[3][3] = {
        {"I:connect successfully", "I:connect fail,pls Reconfig", "I:connect fail,pls Reconfig"},
        {"P:Set successfully!\r\rDevice will Restart...", "P:Set fail!",
         "I:can not connect with device"},
        {"I:Set successfully!", "I:Set fali!", "I:can not connect with device"}};
    return texts[action][outcome];
}

// The modem page with every field valid, the server given by its address.
const QStringList ModemPage = {"CMBModem=0",
                               "CMBConnect=1",
                               "APNEdit=internet",
                               "EDTUserName=tech",
                               "EDTpsw=s3cret",
                               "EDTNum=*99***1#",
                               "EdtRedialTimeInterval=05",
                               "EdtRedialCount=3",
                               "CBAuthServer=on",
                               "RadioButton3=on",
                               "CMBKeep=0",
                               "EDTAutoUPT=30",
                               "CMDChcekM=1",
                               "Edit2=4",
                               "Edit3=12",
                               "AuthServerIPEdt=10.1.2.3",
                               "URLEdit=http://auth.example/check?id=7"};

const QStringList ModemEntries =
    quillon::testing::modemHeadOptions("internet", "s3cret", "*99***1#") +
    quillon::testing::sampleServerOptions();

// The wireless page as it starts, with a network name typed in.
const QStringList WirelessEntries = {
    "WIFI=1",         "SSID=Lab",   "NetworkType=Infra", "AuthMode=OPEN", "EncrypType=NONE",
    "DefaultKeyID=1", "Key1Type=0", "Key1Str=",          "Key2Type=0",    "Key2Str=",
    "Key3Type=0",     "Key3Str=",   "Key4Type=0",        "Key4Str=",      "WPAPSK="};

QStringList entriesOf(Action action)
{
    switch (action) {
    case ModemApply:
        return ModemEntries;
    case WirelessApply:
        return WirelessEntries;
    case ConnectTest:
        break;
    }
    return {};
}

// The requests an action sends to a healthy device in the given state, as
// journal steps ("1", "11 KEY", "12 KEY=VALUE", ...).
QStringList healthyRequests(Action action, DeviceState state)
{
    if (action == ConnectTest)
        return {"1", "2"};
    QStringList requests{"1", "1003", "11 ~OS"};
    const QStringList entries = entriesOf(action);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        requests << "11 " + entries[i].section('=', 0, 0);
        if (state == Fresh || i == 0)
            requests << "12 " + entries[i];
    }
    if (action == ModemApply)
        requests << "1004";
    return requests << "1002"
                    << "1002"
                    << "1014"
                    << "2";
}

// The commands an action sends, each the subject of a no-reply row.
QList<int> commandsOf(Action action)
{
    switch (action) {
    case ConnectTest:
        return {1, 2};
    case ModemApply:
        return {1, 1003, 11, 12, 1004, 1002, 1014, 2};
    case WirelessApply:
        return {1, 1003, 11, 12, 1002, 1014, 2};
    }
    return {};
}

QStringList presetArguments(Action action, DeviceState state)
{
    QStringList arguments;
    if (state == AllButFirstEqual)
        for (const QString& entry : entriesOf(action).mid(1))
            arguments << "--set" << entry;
    return arguments;
}

// How long a call may block, by command: the library's time-outs.
int timeoutOf(int command)
{
    switch (command) {
    case COMMPRO_CMD_SESSION_OPEN:
        return 1000;
    case COMMPRO_CMD_SESSION_CLOSE:
        return 200;
    case COMMPRO_CMD_WRITE_OPTION:
    case COMMPRO_CMD_DISABLE_DEVICE:
        return 2000;
    default:
        return 1000;
    }
}

// A TCP connect to loopback that nobody answers gives up within this.
constexpr int ConnectWaitMs = 3000;
// Slack for the test's own work and a loaded machine; the bounds check that
// nothing hangs, not how fast anything is.
constexpr int MarginMs = 2500;
// The longest the design lets the window go without handling events: one
// entry's two attempts (read and write, twice), or the probe retried.
constexpr int LongestBlockingMs = 2 * (1000 + 2000);

QStringList requestSteps(const QList<JournalLine>& journal)
{
    QStringList out;
    for (const JournalLine& line : journal) {
        if (line.event != QLatin1String("request"))
            continue;
        if (line.command == COMMPRO_CMD_READ_OPTION)
            out << "11 " + line.payload;
        else if (line.command == COMMPRO_CMD_WRITE_OPTION)
            out << "12 " + line.option;
        else
            out << QString::number(line.command);
    }
    return out;
}

// Option name -> value as the terminal keeps them: its store file once a
// write went through, else the presets it started with.
QMap<QString, QString> deviceOptions(const QString& storeFile, const QStringList& presets)
{
    QMap<QString, QString> options;
    QFile file(storeFile);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.contains('='))
                options.insert(QString::fromUtf8(line.left(line.indexOf('='))),
                               QString::fromUtf8(line.mid(line.indexOf('=') + 1)));
        return options;
    }
    for (qsizetype i = 1; i < presets.size(); i += 2)
        options.insert(presets[i].section('=', 0, 0), presets[i].section('=', 1));
    return options;
}

QStringList missingOnDevice(const QStringList& entries, const QMap<QString, QString>& options)
{
    QStringList missing;
    for (const QString& entry : entries) {
        const QString key = entry.section('=', 0, 0);
        const QString value = entry.section('=', 1);
        // A device without the option holds no value, which an empty one asks for.
        const bool held = options.contains(key) ? options.value(key) == value : value.isEmpty();
        if (!held)
            missing << entry + " (device: " + options.value(key, "<none>") + ")";
    }
    return missing;
}

QMap<QString, QString> settingsOf(const QString& optionsFile)
{
    QMap<QString, QString> settings;
    for (const QString& line : configLines(optionsFile))
        settings.insert(line.section('=', 0, 0), line.section('=', 1));
    return settings;
}

QStringList changedKeys(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key(), "<none>") != it.value())
            changed << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changed << it.key();
    std::sort(changed.begin(), changed.end());
    return changed;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Fills the action's page so that it passes its checks and points at `port`
// on loopback; returns the button that starts it.
QAbstractButton* prepare(Action action, const WirelessFixture& fixture, std::uint16_t port)
{
    switch (action) {
    case ConnectTest:
        setControls(fixture,
                    {"RadioButton1=on", "EDTIP=127.0.0.1", "EDTPort=" + QString::number(port)});
        return fixture.control<QAbstractButton>("BitBtn3");
    case ModemApply:
        setControls(fixture, QStringList{"RadioButton1=on", "EDTIP=127.0.0.1",
                                         "EDTPort=" + QString::number(port)} +
                                 ModemPage);
        return fixture.control<QAbstractButton>("BitBtn1");
    case WirelessApply:
        setControls(fixture, {"TC_IPRadio=on", "ActiveRadio=on", "WirelessNetEdt=Lab",
                              "AddressIPEdt=127.0.0.1", "PortEdtWire=" + QString::number(port)});
        return fixture.control<QAbstractButton>("SetBitB");
    }
    return nullptr;
}

// Settings the window starts from; the link keys differ from what every
// action would save.
const QString InitialSettings =
    QStringLiteral("locatIP=127.0.0.1\nPort=9\nDeviceID=1\nCOMPort=1\nBaudrate=115200\nAPN=old");

// Stands for a loopback port on which nothing listens.
const QString NoTerminal = QStringLiteral("<no terminal>");

} // namespace

class FaultMatrixTest : public QObject
{
    Q_OBJECT

  private slots:
    void actionSurvivesFault_data();
    void actionSurvivesFault();
};

void FaultMatrixTest::actionSurvivesFault_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("deviceState");
    QTest::addColumn<int>("outcome");

    const auto row = [](Action action, const QString& fault, const QStringList& faults,
                        DeviceState state, Outcome outcome) {
        QTest::addRow("%s, %s", ActionNames[action], qPrintable(fault))
            << int(action) << faults << int(state) << int(outcome);
    };

    // CTest runs the matrix as one test per action, side by side; the
    // variable names the action's first word ("connect", "modem", "wireless").
    const QString only = qEnvironmentVariable("QUILLON_FAULT_MATRIX_ACTION");
    for (const Action action : {ConnectTest, ModemApply, WirelessApply}) {
        if (!only.isEmpty() && !QLatin1String(ActionNames[action]).startsWith(only))
            continue;
        const bool batch = action != ConnectTest;
        row(action, "no fault", {}, Fresh, Success);
        row(action, "no terminal", {NoTerminal}, Fresh, NoLink);

        for (const int command : commandsOf(action)) {
            Outcome outcome = command == COMMPRO_CMD_SESSION_OPEN ? NoLink : Success;
            QStringList faults{"--no-reply", QString::number(command)};
            QString fault = "no reply to " + QString::number(command);
            // A write that gets no answer was stored all the same: the retry's
            // read finds it equal. One such write keeps the row short.
            const DeviceState state =
                command == COMMPRO_CMD_WRITE_OPTION ? AllButFirstEqual : Fresh;
            if (command == COMMPRO_CMD_READ_OPTION && action == ModemApply) {
                // The "~OS" probe goes unanswered on a device that takes hidden
                // values plain: they must not go out scrambled (the device would
                // keep the scrambled text as the value), so the apply fails.
                faults << "--os"
                       << "LINUX";
                fault += ", device takes plain values";
                outcome = Failure;
            }
            row(action, fault, faults, state, outcome);
        }

        // Past the session open's time-out, and past the longest time-out.
        row(action, "replies 1100 ms late", {"--delay-ms", "1100"}, Fresh, NoLink);
        row(action, "replies 2100 ms late", {"--delay-ms", "2100"}, Fresh, NoLink);
        row(action, "noise before replies", {"--garbage"}, Fresh, Success);
        row(action, "every reply damaged", {"--bad-crc", "1"}, Fresh, NoLink);
        // Connection test: the close's reply. Applies: two writes and a read or
        // control command, each lost to its time-out and then found equal.
        const QString nth = batch ? "13" : "2";
        row(action, "every " + nth + "th reply damaged", {"--bad-crc", nth}, Fresh, Success);

        const QStringList requests = healthyRequests(action, AllButFirstEqual);
        const qsizetype lastBatchRequest = [&] {
            qsizetype last = -1;
            for (qsizetype i = 0; i < requests.size(); ++i)
                if (requests[i].startsWith("11 ") || requests[i].startsWith("12 "))
                    last = i;
            return last;
        }();
        for (qsizetype k = 1; k <= requests.size(); ++k) {
            // Every entry is on the device once the batch's last request was
            // answered; what follows cannot spoil the outcome.
            const Outcome outcome = !batch || k > lastBatchRequest ? Success : Failure;
            row(action,
                QStringLiteral("link dropped after request %1 (%2)").arg(k).arg(requests[k - 1]),
                {"--close-after", QString::number(k)}, batch ? AllButFirstEqual : Fresh, outcome);
        }

        for (const QString& entry : entriesOf(action)) {
            const QString key = entry.section('=', 0, 0);
            // An empty value equals an option a fresh device does not have:
            // it is never written, so a refusal to write it cannot bite.
            const Outcome outcome = entry.endsWith('=') ? Success : Failure;
            row(action, "write of " + key + " refused", {"--fail-write", key}, Fresh, outcome);
        }
    }
}

void FaultMatrixTest::actionSurvivesFault()
{
    QFETCH(int, action);
    QFETCH(QStringList, faults);
    QFETCH(int, deviceState);
    QFETCH(int, outcome);
    const auto theAction = Action(action);
    const QStringList entries = entriesOf(theAction);
    const bool reachable = !faults.contains(NoTerminal);

    QTemporaryDir storeDir;
    QVERIFY(storeDir.isValid());
    const QString storeFile = storeDir.filePath("store");
    const QStringList presets = presetArguments(theAction, DeviceState(deviceState));
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp((reachable ? faults : QStringList{}) + presets +
                               QStringList{"--store", storeFile}),
             qPrintable(terminal.error()));
    RefusingPort refused;
    SystemActionRecorder system;
    WirelessFixture fixture;
    fixture.writeConfig(InitialSettings);
    const QString optionsFile = fixture.paths().optionsFile;
    const QByteArray settingsBefore = fileBytes(optionsFile);
    TLinkset& window = fixture.openPage();
    QAbstractButton* start =
        prepare(theAction, fixture, reachable ? terminal.port() : refused.port());
    fixture.presenter.messages.clear();

    // Watches the action from inside the event loop: whether the window gets
    // to handle events, and which link it holds meanwhile.
    QElapsedTimer clock;
    int ticks = 0;
    qint64 lastEventsAt = 0;
    qint64 longestWithoutEvents = 0;
    std::int32_t heldHandle = 0;
    const auto noteHandle = [&] {
        if (DeviceHandle != 0)
            heldHandle = DeviceHandle;
    };
    QTimer ticker;
    ticker.setInterval(50);
    connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        const qint64 now = clock.elapsed();
        longestWithoutEvents = std::max(longestWithoutEvents, now - lastEventsAt);
        lastEventsAt = now;
        noteHandle();
    });
    fixture.presenter.onPresent = [&](const platform::Message&) { noteHandle(); };

    clock.start();
    ticker.start();
    start->click();
    const qint64 elapsed = clock.elapsed();
    ticker.stop();
    longestWithoutEvents = std::max(longestWithoutEvents, elapsed - lastEventsAt);

    // The outcome in the action's own words, and nothing left running.
    QCOMPARE(described(fixture.presenter.messages),
             QStringList{messageFor(theAction, Outcome(outcome))});
    QCOMPARE(DeviceHandle, 0);
    QVERIFY(!window.deviceActionRunning());
    const bool linkOpened = heldHandle != 0;
    QCOMPARE(linkOpened, outcome != NoLink);
    // The library has forgotten the handle: the action closed it.
    if (linkOpened)
        QCOMPARE(KAVEL_CLOSE(heldHandle), -1);

    // Every connection the library made has ended on the device's side too.
    QTRY_COMPARE_WITH_TIMEOUT(countEvent(terminal.journal(), "disconnect"),
                              countEvent(terminal.journal(), "connect"), 5000);
    const QList<JournalLine> journal = terminal.finalJournal();
    const QStringList requests = requestSteps(journal);
    const bool dropped = countEvent(journal, "drop") > 0;

    // Never hangs: within the time-outs of the calls it made, plus the pauses.
    int allowedMs = ConnectWaitMs + MarginMs + int(entries.size()) * 100;
    for (const JournalLine& line : journal)
        if (line.event == QLatin1String("request"))
            allowedMs += timeoutOf(line.command);
    QVERIFY2(elapsed <= allowedMs,
             qPrintable(QStringLiteral("%1 ms > %2 ms").arg(elapsed).arg(allowedMs)));
    QVERIFY2(longestWithoutEvents <= LongestBlockingMs + MarginMs,
             qPrintable(QStringLiteral("no events for %1 ms").arg(longestWithoutEvents)));
    // A batch lets the window handle events between its entries.
    if (theAction != ConnectTest && linkOpened)
        QVERIFY(ticks > 0);

    // An apply disables the device first and, while the link still works,
    // enables it again after its last read or write and then closes.
    if (theAction != ConnectTest && linkOpened) {
        const QStringList head{"1", "1003", "11 ~OS"};
        QVERIFY2(requests.mid(0, 3) == head.mid(0, std::min<qsizetype>(3, requests.size())),
                 qPrintable(requests.join(" | ")));
        qsizetype lastBatch = -1;
        for (qsizetype i = 0; i < requests.size(); ++i)
            if (requests[i].startsWith("11 ") || requests[i].startsWith("12 "))
                lastBatch = i;
        QStringList tail{"1002", "1002", "1014", "2"};
        if (theAction == ModemApply && outcome == Success)
            tail.prepend("1004");
        const QStringList seen = lastBatch < 0 ? QStringList{} : requests.mid(lastBatch + 1);
        if (dropped)
            QVERIFY2(tail.mid(0, seen.size()) == seen, qPrintable(requests.join(" | ")));
        else
            QVERIFY2(seen == tail, qPrintable(requests.join(" | ")));
    }

    // Success means every entry is on the device, and only then may it restart.
    const QStringList missing = missingOnDevice(entries, deviceOptions(storeFile, presets));
    if (outcome == Success && theAction != ConnectTest)
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    if (requests.contains("1004"))
        QVERIFY2(missing.isEmpty() && outcome == Success, qPrintable(missing.join(", ")));

    // The settings file: untouched unless the action succeeded, except the
    // wireless apply's own link settings, saved before its writes.
    const QByteArray settingsAfter = fileBytes(optionsFile);
    QMap<QString, QString> before;
    for (const QString& line : InitialSettings.split('\n'))
        before.insert(line.section('=', 0, 0), line.section('=', 1));
    const QMap<QString, QString> after = settingsOf(optionsFile);
    if (theAction == WirelessApply && linkOpened) {
        QCOMPARE(changedKeys(before, after), (QStringList{"Port", "locatIP"}));
        // configLines() trims the line, so the mask's trailing blanks go.
        QCOMPARE(after.value("locatIP"), fixture.edit("AddressIPEdt")->displayText().trimmed());
        QCOMPARE(after.value("Port"), fixture.edit("PortEdtWire")->text());
    } else if (outcome == Success) {
        QCOMPARE(after.value("Port"), QString::number(terminal.port()));
        if (theAction == ConnectTest)
            QCOMPARE(changedKeys(before, after), (QStringList{"Port"}));
        else
            QCOMPARE(after.value("~MODEM"), QStringLiteral("2"));
    } else {
        QCOMPARE(settingsAfter, settingsBefore);
    }
}

QTEST_MAIN(FaultMatrixTest)
#include "tst_fault_matrix.moc"
