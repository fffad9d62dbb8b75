// SPDX-License-Identifier: GPL-3.0-or-later
// "Stop" on the progress strip (or Escape while the strip has the focus)
// ends a "&Set" batch after the entry in hand: nothing more is sent, the
// action takes its failure path, the device is enabled again and the link
// closed, and nothing is saved that the failure path would not save.

#include "DeviceRig.h"
#include "wireless_fixture.h"

#include "app/BatchProgress.h"
#include "link/PunParam.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace app;
using namespace quillon::link;

namespace
{

enum class Page { Modem, Wireless };
enum class Press { StopButton, Escape };

// The first entries of each page's list against a fresh terminal.
const QStringList ModemEntries = {"~MODEM=2", "ConnectMODEM=1", "APN=internet",
                                  "RedialTimeInterval=5", "RedialCount=3"};
const QStringList WirelessEntries = {"WIFI=1", "SSID=Lab", "NetworkType=Infra", "AuthMode=OPEN",
                                     "EncrypType=NONE"};
constexpr int ModemListSize = 17;    // server off: 8 modem entries and 9 fixed ones
constexpr int WirelessListSize = 15; // no IPconfig.ini: no address entries

QAbstractButton* preparePage(Page page, WirelessFixture& fixture, std::uint16_t port)
{
    if (page == Page::Modem) {
        pointAtLoopback(fixture, port);
        fixture.list("CMBModem")->setCurrentIndex(0);
        fixture.list("CMBConnect")->setCurrentIndex(1);
        fixture.edit("APNEdit")->setText("internet");
        fixture.edit("EdtRedialTimeInterval")->setText("5");
        fixture.edit("EdtRedialCount")->setText("3");
        fixture.edit("EDTNum")->setText("*99#");
        return fixture.control<QAbstractButton>("BitBtn1");
    }
    fixture.control<QRadioButton>("TC_IPRadio")->setChecked(true);
    fixture.control<QRadioButton>("ActiveRadio")->setChecked(true);
    fixture.edit("WirelessNetEdt")->setText("Lab");
    fixture.edit("AddressIPEdt")->setText("127.0.0.1");
    fixture.edit("PortEdtWire")->setText(QString::number(port));
    return fixture.control<QAbstractButton>("SetBitB");
}

} // namespace

Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(Press)

class BatchStopTest : public QObject
{
    Q_OBJECT

  private slots:
    void endsAfterTheEntryInHand_data();
    void endsAfterTheEntryInHand();
};

void BatchStopTest::endsAfterTheEntryInHand_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<Press>("press");
    QTest::addColumn<int>("stopDuring");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("savedKeys"); // what the failure path saves

    QTest::newRow("modem, Stop during the first entry")
        << Page::Modem << Press::StopButton << 1 << "P:Set fail!" << QStringList{};
    QTest::newRow("modem, Escape during the fourth entry")
        << Page::Modem << Press::Escape << 4 << "P:Set fail!" << QStringList{};
    // The link settings are saved before the wireless batch, whatever its end.
    QTest::newRow("wireless, Stop during the second entry")
        << Page::Wireless << Press::StopButton << 2 << "I:Set fali!"
        << QStringList{"locatIP", "Port"};
    QTest::newRow("wireless, Escape during the fifth entry")
        << Page::Wireless << Press::Escape << 5 << "I:Set fali!" << QStringList{"locatIP", "Port"};
}

void BatchStopTest::endsAfterTheEntryInHand()
{
    QFETCH(Page, page);
    QFETCH(Press, press);
    QFETCH(int, stopDuring);
    QFETCH(QString, outcome);
    QFETCH(QStringList, savedKeys);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WirelessFixture fixture;
    fixture.openPage();
    QAbstractButton* set = preparePage(page, fixture, terminal.port());
    fixture.presenter.messages.clear();

    const QStringList entries = page == Page::Modem ? ModemEntries : WirelessEntries;
    const int listSize = page == Page::Modem ? ModemListSize : WirelessListSize;
    const QString inHand = BatchProgressStrip::entryText(
        stopDuring, listSize, entries[stopDuring - 1].section('=', 0, 0));
    auto* strip = fixture.control("BatchProgress");
    auto* label = fixture.control<QLabel>("BatchProgressLabel");
    auto* stop = fixture.control<QPushButton>("BatchStop");

    // Presses once the strip names the entry, from inside the running action.
    bool pressed = false;
    bool stripHadFocus = false;
    QTimer probe;
    probe.setInterval(2);
    connect(&probe, &QTimer::timeout, [&] {
        if (pressed || !strip->isVisible() || label->text() != inHand)
            return;
        pressed = true;
        if (press == Press::StopButton) {
            QTest::mouseClick(stop, Qt::LeftButton);
            return;
        }
        stop->setFocus(Qt::MouseFocusReason);
        stripHadFocus = strip->isAncestorOf(QApplication::focusWidget());
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : stop, Qt::Key_Escape);
    });
    probe.start();
    set->click();
    probe.stop();

    QVERIFY(pressed);
    if (press == Press::Escape)
        QVERIFY(stripHadFocus);
    QCOMPARE(described(fixture.presenter.messages), QStringList{outcome});
    QCOMPARE(DeviceHandle, 0);
    QVERIFY(strip->isHidden());
    QCOMPARE(configKeys(fixture.paths().optionsFile), savedKeys);

    // Every entry up to the one in hand, then nothing but the enable sequence
    // and the session's end: no further read or write, no restart.
    QStringList expected{"connect", "1", "1003", "11 ~OS"};
    for (const QString& entry : entries.mid(0, stopDuring))
        expected << "11 " + entry.section('=', 0, 0) << "12 " + journalledOption(entry);
    expected << "1002"
             << "1002"
             << "1014"
             << "2"
             << "disconnect";
    QCOMPARE(steps(terminal.finalJournal()), expected);

    // The next batch starts with a Stop that was not pressed.
    QVERIFY(stop->isEnabled());
}

QTEST_MAIN(BatchStopTest)
#include "tst_batch_stop.moc"
