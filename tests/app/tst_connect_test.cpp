// SPDX-License-Identifier: GPL-3.0-or-later
// "connect test" against the real library and a simulated terminal on
// loopback or a pseudo-terminal.

#include "DeviceRig.h"

#include "link/PunParam.h"

#include <QFileInfo>
#include <QRadioButton>
#include <QTabWidget>

using namespace app;
using namespace quillon::link;

namespace
{

// Stands for the port of the running terminal, or for one that refuses.
const QString TerminalPort = QStringLiteral("<terminal>");
// Neither placeholder is a number, so it cannot be mistaken for a port text that a row wants
// typed. Qt Test builds the data rows before the test body starts a terminal, so the real port can
// only be filled in there.
const QString RefusedPort = QStringLiteral("<refused>");

// Everything is kept as the text to be typed, so that blank and malformed entries can be expressed
// too. Both tests fill it by position, and since all members are QString, a swapped pair would
// still compile.
struct LinkFields {
    QString kind; // "net" or "com"
    QString deviceId, port, ip, comNumber, baudRate;
};

// Fills the fields of both link kinds whichever is chosen, so a row can leave usable values in the
// fields its link does not need.
void fillLinkPage(WindowFixture& fixture, const LinkFields& fields)
{
    // Any kind other than "com" selects RadioButton1, so a misspelt kind would run as a network
    // test.
    fixture
        .control<QRadioButton>(fields.kind == QLatin1String("com") ? "RadioButton2"
                                                                   : "RadioButton1")
        ->setChecked(true);
    fixture.control<QLineEdit>("EDTDeviceID")->setText(fields.deviceId);
    fixture.control<QLineEdit>("EDTPort")->setText(fields.port);
    fixture.control<QLineEdit>("EDTIP")->setText(fields.ip);
    fixture.control<QLineEdit>("EDTCOMNum")->setText(fields.comNumber);
    fixture.control<QLineEdit>("EDTBaudRate")->setText(fields.baudRate);
}

// click() emits its signal before it returns, so the tests look at messages, focus and journal
// straight afterwards, without waiting.
void clickConnectTest(WindowFixture& fixture)
{
    fixture.control<QAbstractButton>("BitBtn3")->click();
}

} // namespace

class ConnectTestTest : public QObject
{
    Q_OBJECT

  private slots:
    void refusesBeforeAnyLink_data();
    void refusesBeforeAnyLink();
    void connectsSavesAndCloses_data();
    void connectsSavesAndCloses();
};

// The values of a row must follow the column order below. An empty focus means that the focus
// stays where the test put it. The last two columns show how far the action got: no flush and
// nothing killed means that a field check ended it, one flush that the network branch was under
// way, and a killed "rscagent.dll" that the serial branch was.
void ConnectTestTest::refusesBeforeAnyLink_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("comNumber");
    QTest::addColumn<QString>("baudRate");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("arpFlushes");
    QTest::addColumn<QStringList>("killed");

    const QStringList none;
    const QString ip = "127.0.0.1";
    // A space and a tab count as blank, as do the two spaces in the port row and the single space
    // in the COM number row.
    QTest::newRow("device number blank")
        << "net"
        << " \t" << TerminalPort << ip << "1"
        << "9600" << QStringList{"I:DeviceID can not be null,you must input it,please!"} << "" << 0
        << none;
    QTest::newRow("device number blank for serial")
        << "com"
        << "" << TerminalPort << ip << "1"
        << "9600" << QStringList{"I:DeviceID can not be null,you must input it,please!"} << "" << 0
        << none;
    QTest::newRow("port blank") << "net"
                                << "1"
                                << "  " << ip << "1"
                                << "9600"
                                << QStringList{"I:Port can not be null,you must input it,please!"}
                                << "" << 0 << none;
    // The third part of "127.0..1" is empty, which gives a different message from a part that is
    // out of range or not a number. All three address rows expect the focus to move to EDTIP.
    QTest::newRow("address field empty")
        << "net"
        << "1" << TerminalPort << "127.0..1"
        << "1"
        << "9600" << QStringList{"P:Ip is vice,please reimport!"} << "EDTIP" << 0 << none;
    QTest::newRow("address field above 255")
        << "net"
        << "1" << TerminalPort << "127.0.0.256"
        << "1"
        << "9600" << QStringList{"P:Ip is error ,please reimport!"} << "EDTIP" << 0 << none;
    QTest::newRow("address field no number")
        << "net"
        << "1" << TerminalPort << "127.0.0.x"
        << "1"
        << "9600" << QStringList{"E:Ip is error ,please reimport!"} << "EDTIP" << 0 << none;
    QTest::newRow("com number blank")
        << "com"
        << "1" << TerminalPort << ip << " "
        << "9600" << QStringList{"I:COMPort can not be null,you must input it,please!"} << "" << 0
        << none;
    QTest::newRow("baud rate blank")
        << "com"
        << "1" << TerminalPort << ip << "1"
        << "" << QStringList{"I:BaudRate can not be null,you must input it,please!"} << "" << 0
        << none;
    // The text is not blank, so it passes the field checks and fails only when it is converted.
    // That happens after the ARP flush, hence the count of 1.
    QTest::newRow("port with a full stop")
        << "net"
        << "1"
        << "43.70" << ip << "1"
        << "9600" << QStringList{"E:'43.70' is not a valid integer value"} << "" << 1 << none;
    // 65536 is one more than 16 bits can hold: it converts as an integer and then fails the range
    // check, again after the flush.
    QTest::newRow("port above 65535")
        << "net"
        << "1"
        << "65536" << ip << "1"
        << "9600" << QStringList{"E:Range check error"} << "" << 1 << none;
    // On the serial branch the conversion errors come after the process has been killed, and no
    // ARP flush takes place.
    QTest::newRow("serial baud rate no number")
        << "com"
        << "1" << TerminalPort << ip << "1"
        << "96.00" << QStringList{"E:'96.00' is not a valid integer value"} << "" << 0
        << QStringList{"rscagent.dll"};
    QTest::newRow("serial device number above 65535")
        << "com"
        << "65536" << TerminalPort << ip << "1"
        << "9600" << QStringList{"E:Range check error"} << "" << 0 << QStringList{"rscagent.dll"};
    // Every field is valid here, so the action goes as far as the connection attempt and fails
    // there.
    QTest::newRow("nobody listening")
        << "net"
        << "1" << RefusedPort << ip << "1"
        << "9600" << QStringList{"I:connect fail,pls Reconfig"} << "" << 1 << none;
}

// Every way the test can end without a link: its message, the focus where
// one is due, and nothing reaching the device or the settings file.
void ConnectTestTest::refusesBeforeAnyLink()
{
    QFETCH(QString, kind);
    QFETCH(QString, deviceId);
    QFETCH(QString, port);
    QFETCH(QString, ip);
    QFETCH(QString, comNumber);
    QFETCH(QString, baudRate);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(int, arpFlushes);
    QFETCH(QStringList, killed);

    // The terminal runs even for rows that never address it, so that its journal can show that no
    // connection arrived.
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    RefusingPort refused;
    SystemActionRecorder system;
    WindowFixture fixture;
    openActiveWindow(fixture);
    auto* pages = fixture.control<QTabWidget>("PageControl1");
    pages->setCurrentWidget(fixture.control("TabSheet3"));
    if (port == TerminalPort)
        port = QString::number(terminal.port());
    else if (port == RefusedPort)
        port = QString::number(refused.port());
    fillLinkPage(fixture, {kind, deviceId, port, ip, comNumber, baudRate});
    // Gives the focus a known start, so that a row with an empty focus column can prove that the
    // action did not move it.
    fixture.control("EDTDeviceID")->setFocus();

    clickConnectTest(fixture);

    QCOMPARE(described(fixture.presenter.messages), messages);
    // focusWidget() is null when nothing has the focus; the name is then empty and the comparison
    // fails instead of crashing.
    const QString focused =
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    QCOMPARE(focused, focus.isEmpty() ? QStringLiteral("EDTDeviceID") : focus);
    QCOMPARE(system.arpFlushes, arpFlushes);
    QCOMPARE(system.killed, killed);
    QCOMPARE(DeviceHandle, 0);
    QVERIFY(!QFile::exists(fixture.paths().optionsFile));
    QCOMPARE(countEvent(terminal.finalJournal(), "connect"), 0);
}

void ConnectTestTest::connectsSavesAndCloses_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("settingsBlocked");
    QTest::newRow("tcp/ip, empty serial fields saved as they are") << false << false;
    QTest::newRow("serial over a pseudo-terminal") << true << false;
    QTest::newRow("settings file cannot be written") << false << true;
}

void ConnectTestTest::connectsSavesAndCloses()
{
    QFETCH(bool, serial);
    QFETCH(bool, settingsBlocked);

    TerminalRig terminal;
    QVERIFY2(serial ? terminal.startSerial() : terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WindowFixture fixture;
    // The paths are settled before the window exists because the window takes them in its
    // constructor, so it is built here by hand.
    const AppSettingsPaths paths = settingsBlocked ? unwritableSettings(fixture) : fixture.paths();
    fixture.window = std::make_unique<TLinkset>(paths);
    fixture.window->show();
    // The library finds COM7 through the environment; no real port is touched.
    const QByteArray comVariable = "COMMPRO_COM7";
    if (serial)
        qputenv(comVariable, terminal.serialPath().toUtf8());
    // The serial row's port and address are only saved, not connected to. Number 7 has to match
    // the variable name above.
    const LinkFields fields =
        serial ? LinkFields{"com", "1", "4370", "127.0.0.1", "7", "115200"}
               : LinkFields{"net", "1", QString::number(terminal.port()), "127.0.0.1", "", ""};
    fillLinkPage(fixture, fields);

    // While the box is up the link must be open and nothing saved yet.
    int connectsAtBox = -1;
    // Each of these starts at the opposite of what is expected, so the test also fails if the box
    // never appears.
    bool linkOpenAtBox = false;
    bool savedAtBox = true;
    bool linkOpenAtError = true;
    fixture.presenter.onPresent = [&](const platform::Message& message) {
        // The error box comes after the success box. Returning here keeps the values recorded at
        // the first one.
        if (message.kind == platform::MessageKind::Error) {
            linkOpenAtError = DeviceHandle != 0;
            return;
        }
        connectsAtBox = countEvent(terminal.journal(), "connect");
        linkOpenAtBox = DeviceHandle != 0;
        savedAtBox = QFile::exists(paths.optionsFile);
    };
    clickConnectTest(fixture);
    if (serial)
        qunsetenv(comVariable);

    // The success message is expected even when saving fails, because the box is shown before
    // anything is written.
    QStringList messages{"I:connect successfully"};
    if (settingsBlocked) {
        messages << "E:Unable to write to " + QFileInfo(paths.optionsFile).absoluteFilePath();
        QVERIFY(!linkOpenAtError);
    }
    QCOMPARE(described(fixture.presenter.messages), messages);
    QCOMPARE(connectsAtBox, 1);
    QVERIFY(linkOpenAtBox);
    QVERIFY(!savedAtBox);
    QCOMPARE(DeviceHandle, 0);
    QCOMPARE(system.killed, serial ? QStringList{"rscagent.dll"} : QStringList{});
    QCOMPARE(system.arpFlushes, serial ? 0 : 1);
    // The comparison covers the order of the lines as well. In the network row the last two are
    // "COMPort=" and "Baudrate=" with nothing after the sign.
    if (!settingsBlocked)
        QCOMPARE(configLines(paths.optionsFile),
                 (QStringList{"locatIP=" + fields.ip, "Port=" + fields.port,
                              "DeviceID=" + fields.deviceId, "COMPort=" + fields.comNumber,
                              "Baudrate=" + fields.baudRate}));
    const QList<JournalLine> journal = terminal.finalJournal();
    QCOMPARE(countEvent(journal, "connect"), 1);
    QStringList commands;
    for (const JournalLine& line : journal)
        if (line.event == QLatin1String("request"))
            commands << QString::number(line.command);
    // These two requests are the whole session; any further read or write by the action would
    // lengthen the list and fail here.
    QCOMPARE(commands, (QStringList{"1", "2"}));
}

// The test class is declared in a source file, so its meta-object code has to be included below.
QTEST_MAIN(ConnectTestTest)
#include "tst_connect_test.moc"
