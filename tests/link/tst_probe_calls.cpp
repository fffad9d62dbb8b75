// SPDX-License-Identifier: GPL-3.0-or-later
// The device search's own calls: a key too long for a read request, or one
// holding a zero byte, is never copied into the request.

#include "link/OptionWire.h"
#include "link/ProbeCalls.h"

#include <QTest>

using namespace quillon::link;

class ProbeCallsTest : public QObject
{
    Q_OBJECT

  private slots:
    void refusesKeysARequestCannotCarry_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("longer than a read request allows")
            << QByteArray(MaxOptionKeyLength + 1, 'K');
        QTest::newRow("far longer than the request's room") << QByteArray(4096, 'K');
        QTest::newRow("a zero byte inside") << QByteArray("~O\0S", 4);
    }

    void refusesKeysARequestCannotCarry()
    {
        QFETCH(QByteArray, key);
        // No link is needed: the key is refused before the library is called.
        const ProbeReading reading = readProbeKey(0, key, 10);
        QVERIFY(!reading.answered);
        QVERIFY(reading.value.isEmpty());
    }
};

QTEST_APPLESS_MAIN(ProbeCallsTest)
#include "tst_probe_calls.moc"
