// SPDX-License-Identifier: GPL-3.0-or-later
// The seam every library call passes through: inline by default, on one
// worker thread with the caller's event loop running when the window
// installs the worker runner.

#include "link/LinkCallRunner.h"
#include "link/WorkerLinkCallRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace quillon::link;

class LinkCallRunnerTest : public QObject
{
    Q_OBJECT

  private slots:
    void runsInlineUnlessAWorkerIsInstalled();
    void callerKeepsHandlingEventsWhileTheCallWaits();
    void errorsAndResultsComeBack();
    void cleanupTestCase();
};

namespace
{

bool linkWorkerThreadRunning()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("link calls"))
            return true;
    }
    return false;
}

} // namespace

void LinkCallRunnerTest::runsInlineUnlessAWorkerIsInstalled()
{
    const auto callThread = [] { return runLinkCall([] { return QThread::currentThread(); }); };
    QThread* const here = QThread::currentThread();
    QCOMPARE(callThread(), here);
    {
        WorkerLinkCallRunner worker;
        const ScopedLinkCallRunner installed(worker);
        QThread* const first = callThread();
        QVERIFY(first != here);
        QVERIFY(linkWorkerThreadRunning());
        // One long-lived worker, not a thread per call.
        QCOMPARE(callThread(), first);
    }
    QCOMPARE(callThread(), here);
}

// A call that blocks like a silent device: the caller's timers keep firing,
// and the calls of one caller never overlap.
constexpr int SilentMs = 500;

void LinkCallRunnerTest::callerKeepsHandlingEventsWhileTheCallWaits()
{
    WorkerLinkCallRunner worker;
    const ScopedLinkCallRunner installed(worker);

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(5);
    connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });

    std::atomic<int> inside{0};
    bool overlapped = false;
    const auto silentDevice = [&] {
        overlapped = overlapped || inside.fetch_add(1) != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(SilentMs));
        inside.fetch_sub(1);
    };
    clock.start();
    ticker.start();
    runLinkCall(silentDevice);
    runLinkCall(silentDevice);
    const qint64 elapsed = clock.elapsed();
    ticker.stop();
    longestGap = std::max(longestGap, elapsed - lastTick);

    qInfo("two %d ms calls: %d ticks, longest gap between ticks %lld ms", SilentMs, ticks,
          longestGap);
    QVERIFY(!overlapped);
    QVERIFY(elapsed >= 2 * SilentMs);
    QVERIFY(ticks > 0);
    // Below the call's own length, so the caller was never held by it.
    QVERIFY2(longestGap < SilentMs, qPrintable(QString::number(longestGap)));
}

void LinkCallRunnerTest::errorsAndResultsComeBack()
{
    WorkerLinkCallRunner worker;
    const ScopedLinkCallRunner installed(worker);
    QCOMPARE(runLinkCall([] { return 42; }), 42);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             runLinkCall([] { throw std::runtime_error("lost"); }));
    // Slow enough to be waited for in the event loop rather than at once.
    QCOMPARE(runLinkCall([] {
                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                 return 7;
             }),
             7);
}

// A finished worker's system thread lets go of its last toolkit data only
// as it exits, which can be after wait() has returned; leaving first, the
// test would leave that data to the leak check.
void LinkCallRunnerTest::cleanupTestCase()
{
    QTRY_VERIFY_WITH_TIMEOUT(!linkWorkerThreadRunning(), 5000);
}

QTEST_MAIN(LinkCallRunnerTest)
#include "tst_link_call_runner.moc"
