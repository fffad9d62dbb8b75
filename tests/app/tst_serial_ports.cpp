// SPDX-License-Identifier: GPL-3.0-or-later
// The connection page's "Port:" list and status line: the ports follow the
// system while the page is visible, a pick maps COMn for the library and is
// saved as COMDevice, and the status line says what stands in the way. Runs
// with COMMPRO_COM9 in its environment (set by CTest) for the precedence.

#include "DeviceRig.h"
#include "lock_holder.h"

#include "app/ConnectPagePorts.h"
#include "link/PunParam.h"
#include "serial/SerialPortMapping.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace app;
using namespace quillon::link;

namespace
{

// The environment CTest starts this test with.
const QString EnvironmentDevice = QStringLiteral("/dev/quillon-test-no-such-adapter");

// Ports as a test decides them; the by-id links are real links in a
// directory of the test's own, so the library can open a saved choice.
struct FakeSystem {
    QList<platform::SerialPortInfo> ports;
    QString byIdDirectory;

    SerialPortSources sources()
    {
        SerialPortSources sources = systemSerialPortSources();
        sources.ports = [this] { return ports; };
        sources.stableNames = [this] { return platform::readStableDeviceNames(byIdDirectory); };
        return sources;
    }
};

QStringList entryTexts(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The connection page shown with a serial link on COM `comNumber`.
void showPage(WindowFixture& fixture, const char* page)
{
    fixture.control<QTabWidget>("PageControl1")->setCurrentWidget(fixture.control(page));
}

TLinkset& openSerialPage(WindowFixture& fixture, FakeSystem& system, const QString& comNumber)
{
    TLinkset& window = fixture.open();
    window.connectPage().serialPortPicker().setSources(system.sources());
    fixture.control<QRadioButton>("RadioButton2")->setChecked(true);
    fixture.control<QLineEdit>("EDTCOMNum")->setText(comNumber);
    fixture.control<QLineEdit>("EDTDeviceID")->setText(QStringLiteral("1"));
    fixture.control<QLineEdit>("EDTBaudRate")->setText(QStringLiteral("115200"));
    showPage(fixture, "TabSheet3");
    window.show();
    return window;
}

void pick(QComboBox* list, const QString& choice)
{
    const int index = list->findData(choice);
    QVERIFY2(index >= 0, qPrintable(choice));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace

using quillon::testing::LockHolder;

class SerialPortsTest : public QObject
{
    Q_OBJECT

  private slots:
    void listFollowsTheSystemWhileVisible();
    void listSizedByItsWidthRuleOnceShown();
    void pickedPortConnectsAndIsRestored();
    void statusLineOnly_data();
    void statusLineOnly();
    void environmentWins();
};

void SerialPortsTest::listFollowsTheSystemWhileVisible()
{
    WindowFixture fixture;
    QTemporaryDir dir;
    FakeSystem system{{}, dir.filePath("by-id")};
    openSerialPage(fixture, system, QStringLiteral("2"));
    QComboBox* list = fixture.control<QComboBox>("SerialPortCombo");
    QVERIFY(list->isEnabled());
    QCOMPARE(list->accessibleName(), QStringLiteral("Port:"));
    QCOMPARE(entryTexts(list).size(), 1);
    QVERIFY(entryTexts(list).first().startsWith("Default: /dev/ttyS1 - "));

    // Plugged in: shown within two seconds, with what is known of it.
    system.ports.append({dir.filePath("ttyUSB0"), "FT232R USB UART", "FTDI", "A10K4ZQ1"});
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 2000);
    QCOMPARE(list->itemText(1), dir.filePath("ttyUSB0") +
                                    " - FT232R USB UART, FTDI, serial number A10K4ZQ1 - "
                                    "not present");
    // Pulled out: gone again.
    system.ports.clear();
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, 2000);

    // Not visible: not looked at.
    showPage(fixture, "TabSheet1");
    system.ports.append({dir.filePath("ttyUSB1"), "", "", ""});
    QTest::qWait(2 * SerialPortPicker::RefreshIntervalMs + 200);
    QCOMPARE(list->count(), 1);
    showPage(fixture, "TabSheet3");
    QCOMPARE(list->count(), 2);

    // The list belongs to the serial link.
    fixture.control<QRadioButton>("RadioButton1")->setChecked(true);
    QVERIFY(!list->isEnabled());
}

// The list's width rule (its minimum contents length) is set when the page is
// first shown, after the hidden page was laid out: the list must then size
// itself as one that had the rule from the start, long entries or not.
void SerialPortsTest::listSizedByItsWidthRuleOnceShown()
{
    WindowFixture fixture;
    QTemporaryDir dir;
    FakeSystem system{{{dir.filePath("ttyUSB0-on-a-hub-with-a-long-path"),
                        "A serial adapter with a long product name", "", ""}},
                      dir.filePath("by-id")};
    TLinkset& window = fixture.open();
    window.connectPage().serialPortPicker().setSources(system.sources());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    showPage(fixture, "TabSheet3");

    auto* list = fixture.control<QComboBox>("SerialPortCombo");
    QCOMPARE(list->count(), 2);
    QComboBox reference(list->parentWidget());
    reference.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    reference.setMinimumContentsLength(list->minimumContentsLength());
    reference.addItems(entryTexts(list));
    QCOMPARE(list->minimumSizeHint(), reference.minimumSizeHint());
    QCOMPARE(list->sizeHint(), reference.sizeHint());
}

void SerialPortsTest::pickedPortConnectsAndIsRestored()
{
    TerminalRig terminal;
    QVERIFY2(terminal.startSerial(), qPrintable(terminal.error()));
    SystemActionRecorder actions;
    QTemporaryDir dir;
    const QString byId = dir.filePath("by-id");
    QVERIFY(QDir().mkpath(byId));
    const QString link = byId + "/usb-Quillon_Test_Adapter_Q1-if00-port0";
    QVERIFY(QFile::link(terminal.serialPath(), link));
    FakeSystem system{{{terminal.serialPath(), "Test Adapter", "Quillon", "Q1"}}, byId};

    {
        WindowFixture fixture;
        openSerialPage(fixture, system, QStringLiteral("7"));
        QComboBox* list = fixture.control<QComboBox>("SerialPortCombo");
        // Saved under the adapter's link, whatever device number it has now.
        pick(list, link);
        QCOMPARE(fixture.control<QLabel>("SerialPortStatus")->text(),
                 "COM7: " + link + " (now " + terminal.serialPath() + ") is present and usable");

        fixture.control<QAbstractButton>("BitBtn3")->click();
        QCOMPARE(described(fixture.presenter.messages), QStringList{"I:connect successfully"});
        QVERIFY(configLines(fixture.paths().optionsFile).contains("COMDevice=" + link));
        QCOMPARE(countEvent(terminal.journal(), "request"), 2);

        // The next start finds the choice again.
        fixture.window.reset();
        TLinkset& again = fixture.open();
        again.connectPage().serialPortPicker().setSources(system.sources());
        showPage(fixture, "TabSheet3");
        again.show();
        QComboBox* restored = fixture.control<QComboBox>("SerialPortCombo");
        QCOMPARE(restored->currentData().toString(), link);
        QCOMPARE(again.connectPage().serialPortPicker().choice(), link);

        // Back to the default: COM7 means /dev/ttyS6 again, and the save says so.
        pick(restored, QString());
        QCOMPARE(again.connectPage().serialPortPicker().portForOpen("\\\\.\\COM7"),
                 QString("\\\\.\\COM7"));
        QVERIFY(qgetenv("COMMPRO_COM7").isNull());
        again.settings().SaveComLinkSettings("1", "7", "115200",
                                             again.connectPage().serialPortPicker().choice());
        QVERIFY(configLines(fixture.paths().optionsFile).contains("COMDevice="));
    }
}

void SerialPortsTest::statusLineOnly_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("libraryError");
    QTest::newRow("adapter not present")
        << "absent"
        << "COM5: %1 is not present: is the adapter plugged in?" << ENOENT;
    QTest::newRow("held by another program") << "held"
                                             << "COM5: %1 is in use by another program" << EBUSY;
}

void SerialPortsTest::statusLineOnly()
{
    QFETCH(QString, state);
    QFETCH(QString, status);
    QFETCH(int, libraryError);

    TerminalRig terminal;
    QVERIFY2(terminal.startSerial(), qPrintable(terminal.error()));
    SystemActionRecorder actions;
    QTemporaryDir dir;
    const QString device = state == "absent" ? dir.filePath("ttyUSB4") : terminal.serialPath();
    std::unique_ptr<LockHolder> holder;
    if (state == "held") {
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            QSKIP("flock (util-linux) is not installed");
        holder = std::make_unique<LockHolder>(device);
        QVERIFY(holder->started());
    }

    WindowFixture fixture;
    fixture.writeConfig("COMDevice=" + device);
    FakeSystem system{{}, dir.filePath("by-id")};
    openSerialPage(fixture, system, QStringLiteral("5"));
    QLabel* line = fixture.control<QLabel>("SerialPortStatus");
    QTRY_COMPARE_WITH_TIMEOUT(line->text(), status.arg(device), 2000);

    // Information only: the test reports exactly as it always did, at once.
    QElapsedTimer clock;
    clock.start();
    fixture.control<QAbstractButton>("BitBtn3")->click();
    QCOMPARE(described(fixture.presenter.messages), QStringList{"I:connect fail,pls Reconfig"});
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(lastSerialOpenError(), libraryError);
    QCOMPARE(DeviceHandle, 0);
    // Nothing reached the line: no interleaved exchange with the holder.
    QCOMPARE(countEvent(terminal.journal(), "request"), 0);
    QCOMPARE(line->text(), status.arg(device));
}

void SerialPortsTest::environmentWins()
{
    QCOMPARE(startUpComVariables().value(9), EnvironmentDevice);
    WindowFixture fixture;
    fixture.writeConfig("COMDevice=/dev/ttyUSB0");
    QTemporaryDir dir;
    FakeSystem system{{{"/dev/ttyUSB0", "", "", ""}}, dir.filePath("by-id")};
    TLinkset& window = openSerialPage(fixture, system, QStringLiteral("9"));
    QComboBox* list = fixture.control<QComboBox>("SerialPortCombo");
    QCOMPARE(entryTexts(list),
             QStringList{"COMMPRO_COM9 from the environment: " + EnvironmentDevice});
    QVERIFY(!list->isEnabled());
    QCOMPARE(fixture.control<QLabel>("SerialPortStatus")->text(),
             "COM9 (COMMPRO_COM9 from the environment): " + EnvironmentDevice +
                 " is not present: is the adapter plugged in?");
    QCOMPARE(window.connectPage().serialPortPicker().portForOpen("\\\\.\\COM9"),
             QString("\\\\.\\COM9"));
    QCOMPARE(qgetenv("COMMPRO_COM9"), EnvironmentDevice.toLocal8Bit());

    // Another number is the user's to pick again.
    fixture.control<QLineEdit>("EDTCOMNum")->setText(QStringLiteral("8"));
    QVERIFY(list->isEnabled());
    QCOMPARE(list->currentData().toString(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(window.connectPage().serialPortPicker().portForOpen("\\\\.\\COM8"),
             QString("/dev/ttyUSB0"));
    window.connectPage().serialPortPicker().setChoice(QString());
    QCOMPARE(window.connectPage().serialPortPicker().portForOpen("\\\\.\\COM8"),
             QString("\\\\.\\COM8"));
    QVERIFY(qgetenv("COMMPRO_COM8").isNull());
}

QTEST_MAIN(SerialPortsTest)
#include "tst_serial_ports.moc"
