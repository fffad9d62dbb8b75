// SPDX-License-Identifier: GPL-3.0-or-later
// Which environment variables name a COM port's device.

#include "serial/SerialPortMapping.h"

#include <QTest>

using namespace quillon::link;

// Feeds variable names to comNumberOfVariable() and compares the number it reads. The function
// returns an optional, and value_or(0) folds an empty one into 0, so a single int column serves
// both accepted and refused names.
class SerialPortMappingTest : public QObject
{
    Q_OBJECT

  private slots:
    void readsComNumberOfVariable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number"); // 0: not a COM variable
        QTest::newRow("one digit") << "COMMPRO_COM3" << 3;
        // 999 is read although the status line stops at 256: the name is judged by its form here,
        // not by that range.
        QTest::newRow("three digits") << "COMMPRO_COM999" << 999;
        QTest::newRow("two digits") << "COMMPRO_COM10" << 10;
        QTest::newRow("zero") << "COMMPRO_COM0" << 0;
        QTest::newRow("leading zero") << "COMMPRO_COM03" << 0;
        QTest::newRow("four digits") << "COMMPRO_COM1000" << 0;
        QTest::newRow("no number") << "COMMPRO_COM" << 0;
        QTest::newRow("letter after") << "COMMPRO_COM3X" << 0;
        QTest::newRow("sign") << "COMMPRO_COM+3" << 0;
        // U+0663 is the Arabic-Indic digit three. QChar::isDigit() accepts it, so the reader has
        // to test for ASCII digits.
        QTest::newRow("other digits") << QString::fromUtf8("COMMPRO_COM\u0663") << 0;
        QTest::newRow("lower case") << "commpro_com3" << 0;
        QTest::newRow("prefix inside") << "XCOMMPRO_COM3" << 0;
        QTest::newRow("other variable") << "PATH" << 0;
    }
    void readsComNumberOfVariable()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(comNumberOfVariable(name).value_or(0), number);
    }
};

QTEST_GUILESS_MAIN(SerialPortMappingTest)
#include "tst_serial_port_mapping.moc"
