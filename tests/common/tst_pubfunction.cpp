// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PubFunction.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace common;

using platform::MessageKind;

namespace
{

// Pass means the call returned and showed nothing. The two Plain values mean it returned after
// showing a message, and the two Raise values mean an exception left the call.
enum class Expect { Pass, PlainEmpty, PlainError, RaiseIp, RaiseRange };

// outcomeOf tells an empty field from other errors by comparing with this text, so its odd
// spelling and spacing count. A message with any other text is taken as PlainError.
const QString EmptyText = QStringLiteral("Ip is vice,please reimport!");
const QString ErrorText = QStringLiteral("Ip is error ,please reimport!");
// A marker for data rows, not an input: setEditText answers it by putting on the input mask and
// never types it into the edit.
const QString MaskedEmpty = QStringLiteral("<masked empty>");

QString blanks(int count)
{
    return QString(count, u' ');
}

} // namespace

// QTest keeps column values in QVariant, so Expect has to be known as a metatype for addColumn and
// QFETCH. The macro specialises a Qt template and therefore stands at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Expect)

class TestPubFunction : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    // Runs after each data row, a failed one included, so that recorder_ does not stay registered
    // beyond the row that set it up.
    void cleanup() { platform::setMessagePresenter(nullptr); }

    void checkIpEdit_data();
    void checkIpEdit();
    void normalizeIpEdit_data();
    void normalizeIpEdit();
    void normalisedTextReadsBackTheSame();

  private:
    void setEditText(const QString& text);
    // Runs the call and tells what happened; the messages are in recorder_.
    template <typename Call> Expect outcomeOf(Call&& call);

    // Owns both edits through Qt's parent link, so edit_ and other_ are valid only as long as this
    // window lives.
    std::unique_ptr<QWidget> window_;
    QLineEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
    platform::RecordingPresenter recorder_;
    // Sampled while a message is being presented, because the focus seen after the call cannot
    // tell whether it moved before or after the message.
    bool editFocusedDuringMessage_ = false;
};

void TestPubFunction::initTestCase()
{
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    edit_ = new QLineEdit(window_.get());
    other_ = new QLineEdit(window_.get());
    layout->addWidget(edit_);
    layout->addWidget(other_);
    window_->show();
    // A widget reports hasFocus() only while its window is active, so every focus check in this
    // class rests on this activation.
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TestPubFunction::init()
{
    // Assigning a fresh recorder drops the last row's messages and its callback too, which is why
    // onPresent is set after this line.
    recorder_ = {};
    editFocusedDuringMessage_ = false;
    recorder_.onPresent = [this](const platform::Message&) {
        editFocusedDuringMessage_ = edit_->hasFocus();
    };
    platform::setMessagePresenter(&recorder_);
    // A mask left by an earlier row would filter the text of the next one, so it is removed before
    // the edit is filled again.
    edit_->setInputMask(QString());
    edit_->clear();
    // Focus starts on the other edit, so finding it on edit_ later proves that the call moved it.
    other_->setFocus();
    QVERIFY(other_->hasFocus());
}

void TestPubFunction::setEditText(const QString& text)
{
    if (text == MaskedEmpty) {
        // The form's address edits: digits optional, blank shown as a space.
        edit_->setInputMask(QStringLiteral("999.999.999.999; "));
        QCOMPARE(edit_->displayText(), QStringLiteral("   .   .   .   "));
        return;
    }
    edit_->setText(text);
}

// An exception outranks a message: a call that shows one and then raises is reported as the raise.
// The tests compare the message count separately where that matters.
template <typename Call> Expect TestPubFunction::outcomeOf(Call&& call)
{
    try {
        call();
    } catch (const platform::IpError&) {
        return Expect::RaiseIp;
    } catch (const platform::RangeError&) {
        return Expect::RaiseRange;
    }
    if (recorder_.messages.isEmpty())
        return Expect::Pass;
    return recorder_.messages.first().text == EmptyText ? Expect::PlainEmpty : Expect::PlainError;
}

void TestPubFunction::checkIpEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Expect>("expect");

    QTest::newRow("plain address") << "192.168.1.201" << Expect::Pass;
    QTest::newRow("blanks around every field") << " 192 . 168 . 1 . 201 " << Expect::Pass;
    // DEL (0x7f) stays in the field and spoils the number, while the next row shows that control
    // characters below the blank are trimmed.
    QTest::newRow("DEL is not trimmed") << "1.2.3.4\x7f" << Expect::RaiseIp;
    QTest::newRow("control characters trimmed") << "\t1\x01.2.3.4\x1f" << Expect::Pass;
    QTest::newRow("leading zeros") << "010.001.000.009" << Expect::Pass;
    QTest::newRow("signs belong to the number") << "+1.-0.2.3" << Expect::Pass;
    QTest::newRow("last field 255") << "1.2.3.255" << Expect::Pass;
    QTest::newRow("three fields") << "1.2.3" << Expect::PlainEmpty;
    QTest::newRow("empty second field") << "1..2.3" << Expect::PlainEmpty;
    QTest::newRow("dot after third field") << "1.2.3." << Expect::PlainEmpty;
    QTest::newRow("blank field") << "1. .2.3" << Expect::PlainEmpty;
    QTest::newRow("empty text") << "" << Expect::PlainEmpty;
    QTest::newRow("empty masked edit") << MaskedEmpty << Expect::PlainEmpty;
    QTest::newRow("first field 256") << "256.1.1.1" << Expect::PlainError;
    QTest::newRow("last field 256") << "1.2.3.256" << Expect::PlainError;
    // 65535 is still read as a number and gets the message for a value out of range; one more, in
    // the next row, raises instead.
    QTest::newRow("first field 65535") << "65535.1.1.1" << Expect::PlainError;
    QTest::newRow("first field 65536") << "65536.1.1.1" << Expect::RaiseIp;
    QTest::newRow("first field beyond 32 bits") << "99999999999.1.1.1" << Expect::RaiseIp;
    QTest::newRow("first field -1") << "-1.1.1.1" << Expect::RaiseIp;
    QTest::newRow("first field a letter") << "a.1.1.1" << Expect::RaiseIp;
    QTest::newRow("inner blank") << "1 2.1.1.1" << Expect::RaiseIp;
    QTest::newRow("five numbers") << "1.2.3.4.5" << Expect::RaiseIp;
    // The first faulty field decides: 300 brings the message before x is looked at, and in the
    // next row x raises before the empty field is reached.
    QTest::newRow("too large before bad") << "300.x.1.1" << Expect::PlainError;
    QTest::newRow("bad before empty") << "x..1.1" << Expect::RaiseIp;
    // After 254 blanks the dot is the 255th character and is still found, leaving a blank first
    // field. One more blank puts it at 256, which raises the range error.
    QTest::newRow("dot at 255th character") << blanks(254) + ".1.1.1" << Expect::PlainEmpty;
    QTest::newRow("dot past 255th character") << blanks(255) + ".1.1.1" << Expect::RaiseRange;
    QTest::newRow("dot past 255th in third field")
        << "1.2." + blanks(300) + ".4" << Expect::RaiseRange;
    // The last field is "4" plus 253 blanks, 254 characters, so the x is the 255th and is ignored.
    // With one blank less, in the next row, x is the 254th and makes the field bad.
    QTest::newRow("last field read up to 254 characters")
        << "1.2.3.4" + blanks(253) + "x" << Expect::Pass;
    QTest::newRow("last field's 254th character counts")
        << "1.2.3.4" + blanks(252) + "x" << Expect::RaiseIp;
}

void TestPubFunction::checkIpEdit()
{
    QFETCH(QString, text);
    QFETCH(Expect, expect);
    setEditText(text);

    bool result = false;
    QCOMPARE(outcomeOf([&] { result = CheckIpEdit(edit_); }), expect);

    QCOMPARE(result, expect == Expect::Pass);
    const bool plain = expect == Expect::PlainEmpty || expect == Expect::PlainError;
    // Also makes sure that a call which raises has not shown a message as well.
    QCOMPARE(recorder_.messages.size(), plain ? 1 : 0);
    if (plain) {
        QCOMPARE(recorder_.messages[0].kind, MessageKind::Plain);
        QCOMPARE(recorder_.messages[0].caption, QStringLiteral("Quillon"));
        QVERIFY2(!editFocusedDuringMessage_, "focus must move after the message");
    }
    // A range error leaves the focus where it was, just as a pass does.
    const bool focusMoves = plain || expect == Expect::RaiseIp;
    QCOMPARE(edit_->hasFocus(), focusMoves);
}

void TestPubFunction::normalizeIpEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("normalised"); // what the out text holds afterwards

    const QString untouched = QStringLiteral("untouched");
    QTest::newRow("plain address") << "192.168.1.201" << Expect::Pass << "192.168.1.201";
    QTest::newRow("blanks around every field")
        << "  192 . 168 . 1 . 201  " << Expect::Pass << "192.168.1.201";
    QTest::newRow("leading zeros") << "010.001.000.009" << Expect::Pass << "10.1.0.9";
    QTest::newRow("signs dropped") << "+1.-0.+0.255" << Expect::Pass << "1.0.0.255";
    // The same blanks before a first dot would be a range error in checkIpEdit; here they are gone
    // before the dot is searched for.
    QTest::newRow("whole text trimmed first")
        << blanks(300) + "1.2.3.4" << Expect::Pass << "1.2.3.4";
    QTest::newRow("empty field") << "1..2.3" << Expect::PlainEmpty << untouched;
    QTest::newRow("empty masked edit") << MaskedEmpty << Expect::PlainEmpty << untouched;
    // Empty fields are looked for before any value is read, so x..1.2 gives the message, whereas
    // CheckIpEdit raises on x first.
    QTest::newRow("empty field found before bad value")
        << "x..1.2" << Expect::PlainEmpty << untouched;
    // Cut down to a byte, 256 would become 0 and pass as 0.1.1.1. CheckIpEdit answers the same
    // text with a message, not an exception.
    QTest::newRow("256 is not wrapped") << "256.1.1.1" << Expect::RaiseIp << untouched;
    QTest::newRow("negative") << "1.-1.1.1" << Expect::RaiseIp << untouched;
    QTest::newRow("letter") << "1.2.3.a" << Expect::RaiseIp << untouched;
    QTest::newRow("five numbers") << "1.2.3.4.5" << Expect::RaiseIp << untouched;
    QTest::newRow("dot past 255th character")
        << "1" + blanks(255) + ".2.3.4" << Expect::RaiseRange << untouched;
}

void TestPubFunction::normalizeIpEdit()
{
    QFETCH(QString, text);
    QFETCH(Expect, expect);
    QFETCH(QString, normalised);
    setEditText(text);

    // Starts with the same word the failing rows expect, so the comparison below shows that a
    // failed call has not written to the out text.
    QString out = QStringLiteral("untouched");
    QCOMPARE(outcomeOf([&] { NormalizeIpEdit(edit_, out); }), expect);

    QCOMPARE(out, normalised);
    if (expect == Expect::PlainEmpty) {
        QCOMPARE(recorder_.messages.size(), 1);
        QCOMPARE(recorder_.messages[0].kind, MessageKind::Plain);
        QVERIFY(!editFocusedDuringMessage_);
    }
    QCOMPARE(edit_->hasFocus(), expect == Expect::PlainEmpty || expect == Expect::RaiseIp);
}

// Whatever text normalises, its plain form must pass the check and normalise
// to the same bytes again.
void TestPubFunction::normalisedTextReadsBackTheSame()
{
    // Three to five dot-separated fields of digits, signs and blanks, so that
    // a good share of the texts are addresses.
    const QString alphabet = QStringLiteral("0123456789012345+- \t\x01");
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    int valid = 0;
    for (int round = 0; round < 20000; ++round) {
        QStringList fields;
        // bounded(3) yields 0 to 2, hence three to five fields; bounded(5) below yields lengths of
        // 0 to 4, so empty fields occur as well.
        const int fieldCount = 3 + random.bounded(3);
        for (int f = 0; f < fieldCount; ++f) {
            QString field;
            for (int length = random.bounded(5); length > 0; --length)
                field += alphabet.at(random.bounded(alphabet.size()));
            fields << field;
        }
        const QString text = fields.join(u'.');

        const AddressReading first = parseDottedAddress(text);
        // Texts that are no address are skipped, not failed; the count after the loop keeps the
        // test from passing on skips alone.
        if (first.outcome != AddressOutcome::Valid)
            continue;
        ++valid;
        const QString plain = formatAddress(first.bytes);
        const AddressReading again = parseDottedAddress(plain);
        // The plain form goes through both readers, since text written by one must be accepted by
        // the other with equal bytes.
        const AddressReading checked = checkAddressText(plain);
        QVERIFY2(again.outcome == AddressOutcome::Valid && again.bytes == first.bytes,
                 qPrintable(text));
        QVERIFY2(checked.outcome == AddressOutcome::Valid && checked.bytes == first.bytes,
                 qPrintable(text));
    }
    QVERIFY(valid > 100); // the alphabet must actually reach valid addresses
}

// The edits are widgets and need a QApplication, which this macro creates before the test object.
QTEST_MAIN(TestPubFunction)
#include "tst_pubfunction.moc"
