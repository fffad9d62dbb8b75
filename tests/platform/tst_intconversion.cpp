// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"
#include "platform/IntConversion.h"

#include <QtTest>

using namespace platform;

// Runs platform::toInt() and platform::toUInt16() over tables of texts and checks both what they
// accept and how they refuse. Each _data() method fills the rows that the method of the same name
// then reads one at a time. For toInt() a bool column says whether a value or a ConversionError is
// due; for toUInt16() the expected error text plays that part.
class TestIntConversion : public QObject
{
    Q_OBJECT

  private slots:
    void toInt_data();
    void toInt();
    void toUInt16_data();
    void toUInt16();
};

void TestIntConversion::toInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("minus sign") << "-7" << true << -7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // 2147483648 does not fit a 32-bit int, so the literal is a long long that is negated first
    // and only then narrowed.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    // The 0 in refused rows is a filler: toInt() returns before the error check only for valid
    // rows and compares the value only there.
    QTest::newRow("one past largest") << "2147483648" << false << 0;
    QTest::newRow("one past smallest") << "-2147483649" << false << 0;
    QTest::newRow("far beyond 64 bits") << "123456789012345678901234567890" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    QTest::newRow("leading blank") << " 1" << false << 0;
    QTest::newRow("trailing blank") << "1 " << false << 0;
    QTest::newRow("letter") << "1a" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
    QTest::newRow("hex prefix") << "0x10" << false << 0;
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661") << false << 0;
}

void TestIntConversion::toInt()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    if (valid) {
        QCOMPARE(platform::toInt(text), value);
        return;
    }
    try {
        platform::toInt(text);
        QFAIL("no error raised");
    } catch (const ConversionError& error) {
        QCOMPARE(error.text(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestIntConversion::toUInt16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty when the value is accepted
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0"
                          << "" << 0;
    QTest::newRow("largest") << "65535"
                             << "" << 65535;
    // 65536 and -1 both fit an int, so they must fail on the 16-bit range, while "x" below must
    // fail as a number.
    QTest::newRow("one past largest") << "65536"
                                      << "Range check error" << 0;
    QTest::newRow("negative") << "-1"
                              << "Range check error" << 0;
    QTest::newRow("not a number") << "x"
                                  << "'x' is not a valid integer value" << 0;
}

void TestIntConversion::toUInt16()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(int, value);

    // AppError catches the range error as well as the conversion error. An accepted row that
    // raises still fails, because its expected text is empty.
    try {
        const uint16_t result = platform::toUInt16(text);
        QVERIFY2(error.isEmpty(), "no error raised");
        QCOMPARE(int(result), value);
    } catch (const AppError& raised) {
        QCOMPARE(raised.text(), error);
    }
}

QTEST_GUILESS_MAIN(TestIntConversion)
#include "tst_intconversion.moc"
