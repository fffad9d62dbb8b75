// SPDX-License-Identifier: GPL-3.0-or-later
// The window's event loop keeps running through every library call of a
// device action. Benchmark-style: the largest gap between the ticks of a
// 10 ms timer during a wireless apply against a device that takes the link
// but answers nothing else is printed; the only bound asserted is far below
// the library's time-outs.

#include "DeviceRig.h"
#include "wireless_fixture.h"

#include "link/PunParam.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

using namespace quillon::link;

class EventLoopGapTest : public QObject
{
    Q_OBJECT

  private slots:
    void windowAnswersWhileTheDeviceIsSilent();
};

void EventLoopGapTest::windowAnswersWhileTheDeviceIsSilent()
{
    // The session opens; the disable, the reads, the write, the enables and
    // the close each wait for their time-out (2, 1, 2, 1 and 0.2 s).
    QStringList silent;
    for (const char* command : {"1003", "11", "12", "1002", "1014", "2"})
        silent << "--no-reply" << command;
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(silent), qPrintable(terminal.error()));
    SystemActionRecorder system;
    WirelessFixture fixture;
    fixture.openPage();
    fixture.control<QRadioButton>("TC_IPRadio")->setChecked(true);
    fixture.control<QRadioButton>("DisableRadio")->setChecked(true);
    fixture.edit("AddressIPEdt")->setText("127.0.0.1");
    fixture.edit("PortEdtWire")->setText(QString::number(terminal.port()));

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    qint64 longestGapEndedAt = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (now - lastTick > longestGap) {
            longestGap = now - lastTick;
            longestGapEndedAt = now;
        }
        lastTick = now;
    });

    clock.start();
    ticker.start();
    fixture.control<QPushButton>("SetBitB")->click();
    const qint64 elapsed = clock.elapsed();
    ticker.stop();
    if (elapsed - lastTick > longestGap) {
        longestGap = elapsed - lastTick;
        longestGapEndedAt = elapsed;
    }

    qInfo("wireless apply against a silent device: %lld ms; largest gap between event-loop "
          "ticks %lld ms, ending %lld ms after the click",
          elapsed, longestGap, longestGapEndedAt);
    QCOMPARE(described(fixture.presenter.messages), QStringList{"I:Set fali!"});
    QCOMPARE(DeviceHandle, 0);
    const QStringList journal = steps(terminal.finalJournal());
    QCOMPARE(journal.mid(journal.size() - 5),
             (QStringList{"1002", "1002", "1014", "2", "disconnect"}));
    // Each of those calls waited a second or two; the window never did.
    QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
}

QTEST_MAIN(EventLoopGapTest)
#include "tst_event_loop_gap.moc"
