// SPDX-License-Identifier: GPL-3.0-or-later
// Every failing device action keeps its box exactly as it was and says why
// in the line below the pages: the keys the device refused, the cause and
// address of a link that did not open. The line stays until the next device
// action. "Set history" names the keys a failed "&Set" did not get onto the
// device.

#include "device_action_fixture.h"
#include "wireless_fixture.h"

#include "dialogs/SetHistory.h"
#include "history/HistoryRecorder.h"
#include "link/PunParam.h"

#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace app;
using namespace dialogs;
using namespace quillon::link;

namespace
{

using Action = DeviceAction;
// Says where the action's port leads: to a TerminalRig started with the row's faults, or to the
// RefusingPort.
enum class Device { Terminal, NothingListening };

// The README's pictures of a failure's line, when QUILLON_FAILURE_SCREENSHOTS
// names a directory: one per row, named after the row.
void keepScreenshot(WirelessFixture& fixture, const char* page, const QString& row)
{
    // An unset variable reads as an empty string, so an ordinary run leaves here before it touches
    // the window.
    const QString directory = qEnvironmentVariable("QUILLON_FAILURE_SCREENSHOTS");
    if (directory.isEmpty())
        return;
    // As the technician sees it: the page of the action, the wireless tab hidden.
    auto* pages = fixture.control<QTabWidget>("PageControl1");
    pages->setCurrentWidget(fixture.control(page));
    // The tab stays hidden for the rest of the fixture's life, so this has to run after the row's
    // last check.
    pages->setTabVisible(pages->indexOf(fixture.control("TabSheet2")), false);
    QWidget& window = *fixture.window;
    QString name = row;
    // Each run of characters other than ASCII letters and digits becomes one hyphen: "modem, two
    // keys refused" gives failure-modem-two-keys-refused.png.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    window.grab().save(directory + QStringLiteral("/failure-") + name + QStringLiteral(".png"));
}

QString outcomeLine(const WirelessFixture& fixture)
{
    // isVisible() also needs every parent to be shown. A hidden label counts as no line even if it
    // still holds text, so callers compare only what the user could read.
    const auto* line = fixture.control<QLabel>("ActionOutcome");
    return line->isVisible() ? line->text() : QString();
}

} // namespace

// The macro has to stand at global scope, outside the unnamed namespace, and before addColumn and
// QFETCH use the types.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Device)

class FailureReasonsTest : public QObject
{
    Q_OBJECT

  private slots:
    void saidBesideTheBox_data();
    void saidBesideTheBox();
    void lineStaysUntilTheNextAction();
    void historyNamesTheKeysNotOnTheDevice();
};

void FailureReasonsTest::saidBesideTheBox_data()
{
    // Each row streams its values in this column order, and QFETCH finds them again by these
    // names.
    QTest::addColumn<Action>("action");
    QTest::addColumn<Device>("device");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("line"); // %1: the port

    QTest::newRow("modem, the device refuses the APN")
        << Action::Modem << Device::Terminal << QStringList{"--fail-write", "APN"} << "P:Set fail!"
        << "The device refused APN.";
    QTest::newRow("modem, two keys refused")
        << Action::Modem << Device::Terminal
        << QStringList{"--fail-write", "APN", "--fail-write", "RedialCount"} << "P:Set fail!"
        << "The device refused APN, RedialCount.";
    // Three keys are spelled out and the rest counted, so this line stands for 3 + 12 = 15 keys.
    QTest::newRow("modem, the link drops during the batch")
        << Action::Modem << Device::Terminal << QStringList{"--close-after", "8"} << "P:Set fail!"
        << "No answer for APN, RedialTimeInterval, RedialCount and 12 more: the link may be lost.";
    QTest::newRow("modem, nothing listens on the port")
        << Action::Modem << Device::NothingListening << QStringList{}
        << "I:can not connect with device"
        << "Can not reach 127.0.0.1 port %1: refused (nothing listens there).";
    // Command 1 opens the session. The box is the same as when nothing listens; only the line
    // tells the two cases apart.
    QTest::newRow("modem, the device never answers the session")
        << Action::Modem << Device::Terminal << QStringList{"--no-reply", "1"}
        << "I:can not connect with device"
        << "Can not reach 127.0.0.1 port %1: no answer (connected, but the device did not "
           "reply).";
    QTest::newRow("connect test, nothing listens on the port")
        << Action::ConnectTest << Device::NothingListening << QStringList{}
        << "I:connect fail,pls Reconfig"
        << "Can not reach 127.0.0.1 port %1: refused (nothing listens there).";
    QTest::newRow("wireless, the device refuses the network name")
        << Action::Wireless << Device::Terminal << QStringList{"--fail-write", "SSID"}
        << "I:Set fali!"
        << "The device refused SSID.";
}

void FailureReasonsTest::saidBesideTheBox()
{
    QFETCH(Action, action);
    QFETCH(Device, device);
    QFETCH(QStringList, faults);
    QFETCH(QString, box);
    QFETCH(QString, line);

    TerminalRig terminal;
    RefusingPort refusing;
    // Holds for the NothingListening rows; a Terminal row replaces it once startTcp() has
    // succeeded.
    std::uint16_t port = refusing.port();
    if (device == Device::Terminal) {
        QVERIFY2(terminal.startTcp(faults), qPrintable(terminal.error()));
        port = terminal.port();
    }
    SystemActionRecorder system;
    WirelessFixture fixture;
    fixture.openPage();
    QAbstractButton* start = prepareDeviceAction(action, fixture, port);
    // Drops whatever was presented during preparation, so the one-element comparison below proves
    // that the click led to exactly one box.
    fixture.presenter.messages.clear();

    // The reason is there while the box is up, so the technician reads both.
    QString lineAtTheBox;
    fixture.presenter.onPresent = [&](const platform::Message&) {
        lineAtTheBox = outcomeLine(fixture);
    };
    // The checks below do not wait for anything: they rely on click() returning only after the
    // action has ended and its box was presented.
    start->click();

    QCOMPARE(described(fixture.presenter.messages), QStringList{box});
    // QString::arg() warns when the text has no place marker, so only lines with %1 get the port.
    const QString expected = line.contains("%1") ? line.arg(port) : line;
    QCOMPARE(lineAtTheBox, expected);
    QCOMPARE(outcomeLine(fixture), expected);
    QCOMPARE(fixture.control<QLabel>("ActionOutcome")->accessibleName(), expected);
    QCOMPARE(DeviceHandle, 0);
    // The wireless row gets no picture, since keepScreenshot() hides the very tab that action
    // belongs to.
    if (action != Action::Wireless)
        keepScreenshot(fixture, action == Action::Modem ? "TabSheet1" : "TabSheet3",
                       QString::fromLatin1(QTest::currentDataTag()));
}

void FailureReasonsTest::lineStaysUntilTheNextAction()
{
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    RefusingPort refusing;
    SystemActionRecorder system;
    WirelessFixture fixture;
    fixture.openPage();
    // The first click goes to the refusing port although the terminal already runs, so changing
    // the port field is enough to make the second one succeed.
    QAbstractButton* test = prepareDeviceAction(Action::ConnectTest, fixture, refusing.port());
    test->click();
    QVERIFY(outcomeLine(fixture).startsWith("Can not reach 127.0.0.1"));

    // Looking at other pages and typing leaves it.
    fixture.edit("APNEdit")->setText("other.apn");
    QVERIFY(outcomeLine(fixture).startsWith("Can not reach 127.0.0.1"));

    fixture.edit("EDTPort")->setText(QString::number(terminal.port()));
    // Starts as false, so the check below also fails if the second click presents no box at all.
    bool clearedDuring = false;
    fixture.presenter.onPresent = [&](const platform::Message&) {
        clearedDuring = outcomeLine(fixture).isEmpty();
    };
    test->click();
    // The list still holds the first click's failure, hence last().
    QCOMPARE(fixture.messageTexts().last(), QString("connect successfully"));
    QVERIFY(clearedDuring);
    QCOMPARE(outcomeLine(fixture), QString());
}

void FailureReasonsTest::historyNamesTheKeysNotOnTheDevice()
{
    TerminalRig terminal;
    // Sixty letters, preset on the device as ModemUserName, give the history a value wide enough
    // to test the column widths.
    const QString longName = QString(60, 'u');
    QVERIFY2(terminal.startTcp({"--fail-write", "APN", "--set", "ModemUserName=" + longName}),
             qPrintable(terminal.error()));
    SystemActionRecorder system;
    WirelessFixture fixture;
    AppSettingsPaths paths = fixture.paths();
    paths.historyDirectory = fixture.dir.filePath("history");
    fixture.openPage(&paths);
    prepareDeviceAction(Action::Modem, fixture, terminal.port())->click();
    QCOMPARE(fixture.messageTexts(), QStringList{"Set fail!"});
    // The history must be settled before the dialog reads it; a failed wait is reported here and
    // not as an empty result further down.
    QVERIFY(profile::waitForHistoryFolds());

    QString result;
    QStringList squeezed;
    // The runner is static and captures locals by reference, so it has to be reset before this
    // function returns.
    SetHistoryDialog::setRunner([&](SetHistoryDialog& dialog) {
        const auto* entries = dialog.findChild<QTreeWidget*>("HistoryEntries");
        // With no entry, result stays empty and the comparison below fails, where taking item 0
        // would dereference null.
        if (entries->topLevelItemCount() > 0)
            result = entries->topLevelItem(0)->text(2);
        // Before and after as wide as what they hold, the long name included.
        const auto* values = dialog.findChild<QTreeWidget*>("HistoryValues");
        const QFontMetrics metrics(values->font());
        for (int row = 0; row < values->topLevelItemCount(); ++row)
            for (int column : {1, 2}) {
                const QString text = values->topLevelItem(row)->text(column);
                // A column exactly as wide as its text passes; narrower ones are collected, so a
                // failure lists every squeezed value at once.
                if (values->columnWidth(column) < metrics.horizontalAdvance(text))
                    squeezed << text;
            }
        return int(QDialog::Rejected);
    });
    fixture.control<QAbstractButton>("HistoryBitBtn")->click();
    SetHistoryDialog::setRunner({});
    // The refused key stands alone here, although the same apply sent other keys too.
    QCOMPARE(result, QString("failed: APN"));
    QCOMPARE(squeezed, QStringList());
}

QTEST_MAIN(FailureReasonsTest)
#include "tst_failure_reasons.moc"
