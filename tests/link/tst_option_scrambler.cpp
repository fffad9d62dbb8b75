// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/OptionScrambler.h"

#include <QTest>

using namespace quillon::link;

// Checks how an option of the form "~KEY=value" is made ready for sending: the key and "=" stay
// readable, then comes a key byte in hex, then two hex digits per value character, each character
// XORed with the byte before it. The data tables fix the output for given key bytes and the length
// limit; the later tests cover where key bytes come from. programGeneratorDrawsOnlyForSentValues()
// relies on shared state: a call of ScrambleOption() without a key byte in an earlier test would
// advance the program's generator and break its comparison.
class OptionScramblerTest : public QObject
{
    Q_OBJECT

  private slots:
    void scramblesWithGivenKeyByte_data();
    void scramblesWithGivenKeyByte();
    void lengthLimit_data();
    void lengthLimit();
    void tooLongErrorNamesKeyOnly();
    void generatorIsDeterministicAndNeverZero();
    void drawnZeroIsReplaced();
    void programGeneratorDrawsOnlyForSentValues();
};

void OptionScramblerTest::scramblesWithGivenKeyByte_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<int>("keyByte");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("one-char value") << QByteArray("~MODEM=2") << 0x5A << QByteArray("~MODEM=5A68");
    QTest::newRow("mixed-case key")
        << QByteArray("~AuthServer=1") << 0x01 << QByteArray("~AuthServer=0130");
    // The chain, traced: 'a' is 0x61 ^ 0xFE = 9F, '=' is 0x3D ^ 0x9F = A2, 'b' is 0x62 ^ 0xA2 =
    // C0. The split is at the first "=", so the second one belongs to the value.
    QTest::newRow("value holding =")
        << QByteArray("~URL=a=b") << 0xFE << QByteArray("~URL=FE9FA2C0");
    QTest::newRow("empty value: key byte only")
        << QByteArray("~APN=") << 0x10 << QByteArray("~APN=10");
    QTest::newRow("no = is sent as is") << QByteArray("~NOVALUE") << 0x5A << QByteArray("~NOVALUE");
}

void OptionScramblerTest::scramblesWithGivenKeyByte()
{
    QFETCH(QByteArray, option);
    QFETCH(int, keyByte);
    QFETCH(QByteArray, sent);
    QCOMPARE(ScrambleOption(option, static_cast<std::uint8_t>(keyByte)), sent);
}

void OptionScramblerTest::lengthLimit_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<bool>("refused");

    // Key and "=", then 2 digits of key byte and 2 per value character.
    QTest::newRow("exactly 400") << QByteArray("~KK=") + QByteArray(197, 'v') << false;
    // 3 characters of "~K=" + 2 + 2 * 198 = 401, one over; the row before gives 4 + 2 + 2 * 197 =
    // 400, which still passes.
    QTest::newRow("401 is refused") << QByteArray("~K=") + QByteArray(198, 'v') << true;
    QTest::newRow("long key, no =") << QByteArray(401, 'k') << true;
    QTest::newRow("no =, exactly 400") << QByteArray(400, 'k') << false;
}

void OptionScramblerTest::lengthLimit()
{
    QFETCH(QByteArray, option);
    QFETCH(bool, refused);
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(OptionTooLongError, ScrambleOption(option, 1));
        return;
    }
    QVERIFY(ScrambleOption(option, 1).size() <= MaxScrambledLength);
}

void OptionScramblerTest::tooLongErrorNamesKeyOnly()
{
    // Long enough to be refused: 8 + 2 + 2 * 300 = 610. The message must carry the key without the
    // value.
    const QByteArray secret(300, 's');
    try {
        ScrambleOption("~WPAKey=" + secret, 1);
        QFAIL("no error");
    } catch (const OptionTooLongError& error) {
        QCOMPARE(error.text(), QStringLiteral("Option too long to send: ~WPAKey"));
    }
}

void OptionScramblerTest::generatorIsDeterministicAndNeverZero()
{
    KeyByteGenerator first;
    KeyByteGenerator second;
    for (int i = 0; i < 5000; ++i) {
        const std::uint8_t byte = first.next();
        QCOMPARE(second.next(), byte);
        QVERIFY(byte != 0 && byte != 255);
    }
}

void OptionScramblerTest::drawnZeroIsReplaced()
{
    QCOMPARE(KeyByteGenerator::keyByteFromDraw(0), KeyByteGenerator::ZeroReplacement);
    QCOMPARE(KeyByteGenerator::keyByteFromDraw(255), KeyByteGenerator::ZeroReplacement);
    QCOMPARE(KeyByteGenerator::keyByteFromDraw(254), std::uint8_t(254));
    // 255 counting as 0 and 256 giving 1 fit a remainder by 255; keeping the low byte of 256 would
    // give 0.
    QCOMPARE(KeyByteGenerator::keyByteFromDraw(256), std::uint8_t(1));
}

void OptionScramblerTest::programGeneratorDrawsOnlyForSentValues()
{
    // The program's generator runs from the same fixed seed as a fresh one; a
    // refused option or one without "=" must not use up a key byte.
    KeyByteGenerator expected;
    QCOMPARE(ScrambleOption("~X"), QByteArray("~X"));
    QVERIFY_THROWS_EXCEPTION(OptionTooLongError, ScrambleOption("~K=" + QByteArray(300, 'v')));
    const std::uint8_t k = expected.next();
    const QByteArray sent = ScrambleOption("~M=2");
    QCOMPARE(sent, ScrambleOption("~M=2", k));
}

QTEST_GUILESS_MAIN(OptionScramblerTest)
#include "tst_option_scrambler.moc"
