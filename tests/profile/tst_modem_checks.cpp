// SPDX-License-Identifier: GPL-3.0-or-later
// The modem page's checks as the headless caller sees them: the first failing
// check's message, field and selection, from plain field values.

#include "profile/ModemChecks.h"

#include <QTest>

using namespace profile;

// Hands checkModemFields a filled page and compares the failure it returns with the expected kind,
// caption, text, field and selection. The pages start from one that passes and are then spoiled,
// so the first check to object is the one the row is about. A second table expects no failure at
// all, and a third calls checkNumberRows directly with a row made up in the test. The metatype
// declarations let these types travel as columns from a _data function to the QFETCH or QTEST that
// reads them.
Q_DECLARE_METATYPE(ModemFields)
Q_DECLARE_METATYPE(ModemCheckField)
Q_DECLARE_METATYPE(platform::MessageKind)

namespace
{

using platform::MessageKind;

// Every check passes; each row spoils one thing.
ModemFields passing()
{
    ModemFields fields;
    fields.dialNumber = QStringLiteral("*99***1#");
    fields.redialInterval = QStringLiteral("5");
    fields.redialCount = QStringLiteral("3");
    fields.authServer = true;
    fields.autoUpLogTime = QStringLiteral("10");
    fields.addressType = true;
    fields.serverAddressTyped = QStringLiteral("10.1.2.3");
    // The DNS address and URL are filled although addressType is on, so dnsType() only has to flip
    // the two switches to get another page that passes.
    fields.dnsAddressTyped = QStringLiteral("8.8.8.8");
    fields.url = QStringLiteral("auth.example");
    return fields;
}

// Moves a page to the DNS branch, where the server address is no longer judged and the DNS address
// and URL are.
ModemFields dnsType(ModemFields fields)
{
    fields.addressType = false;
    fields.dnsType = true;
    return fields;
}

// Both arguments come by value, so a row spoils its own copy and no change leaks into the next
// one. The change runs last, on top of whatever dnsType() has set up.
template <typename Change> ModemFields with(Change change, ModemFields fields = passing())
{
    change(fields);
    return fields;
}

// Title is the caption of the Plain and Error rows, Information that of the empty-text messages;
// the empty server address alone expects "Notice".
const QString Title = QStringLiteral("Quillon");
const QString Information = QStringLiteral("Information");

} // namespace

class TestModemChecks : public QObject
{
    Q_OBJECT

  private slots:
    void firstFailure_data();
    void firstFailure();
    void allPass_data();
    void allPass();
    void keyAddedSinceIsJudgedByItsRow_data();
    void keyAddedSinceIsJudgedByItsRow();
};

// The number in a row name is the check's place in the order. Values must be streamed in the order
// of the addColumn calls, since QTest matches them by position and type.
void TestModemChecks::firstFailure_data()
{
    QTest::addColumn<ModemFields>("fields");
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ModemCheckField>("field");
    QTest::addColumn<bool>("selectText");

    const auto info = MessageKind::Information;
    const auto plain = MessageKind::Plain;
    const auto error = MessageKind::Error;

    QTest::newRow("1 blank dial number")
        << with([](ModemFields& f) { f.dialNumber = " \t "; }) << info << Information
        << "DialNumber can not be null,you must input it,please!" << ModemCheckField::None << false;
    // Both texts are empty, yet only the interval's message is expected: this row pins the order
    // of checks 2 and 3.
    QTest::newRow("2 empty redial interval, before the empty count")
        << with([](ModemFields& f) { f.redialInterval.clear(), f.redialCount.clear(); }) << info
        << Information << "RedialTimeInterval not be null,you must input it,please!"
        << ModemCheckField::None << false;
    // The blank comes back untrimmed between the quotes. Conversion fails before a bound is
    // compared, so the kind is Error and no field is named, unlike the 61 and 0 below.
    QTest::newRow("2 a blank interval is not empty: range check")
        << with([](ModemFields& f) { f.redialInterval = " "; }) << error << Title
        << "' ' is not a valid integer value" << ModemCheckField::None << false;
    QTest::newRow("3 empty redial count")
        << with([](ModemFields& f) { f.redialCount.clear(); }) << info << Information
        << "RedialCount can not be null,you must input it,please!" << ModemCheckField::None
        << false;
    // 61 is the first value above the limit. A number out of range names its field and asks for
    // its text to be selected.
    QTest::newRow("4 interval above 60")
        << with([](ModemFields& f) { f.redialInterval = "61"; }) << plain << Title
        << "RedialTimeInterval is between 1 minute and 60 minute" << ModemCheckField::RedialInterval
        << true;
    QTest::newRow("4 interval below 1")
        << with([](ModemFields& f) { f.redialInterval = "0"; }) << plain << Title
        << "RedialTimeInterval is between 1 minute and 60 minute" << ModemCheckField::RedialInterval
        << true;
    QTest::newRow("4 interval no number")
        << with([](ModemFields& f) { f.redialInterval = "5x"; }) << error << Title
        << "'5x' is not a valid integer value" << ModemCheckField::None << false;
    // The expected text keeps its double blank and its trailing one, because the strings are
    // compared exactly.
    QTest::newRow("5 count of 11")
        << with([](ModemFields& f) { f.redialCount = "11"; }) << plain << Title
        << "RedialCount is between 10 and  1 " << ModemCheckField::RedialCount << true;
    QTest::newRow("6 empty upload time")
        << with([](ModemFields& f) { f.autoUpLogTime.clear(); }) << info << Information
        << "AutoUPLogTime can not be null,you must input it,please!" << ModemCheckField::None
        << false;
    QTest::newRow("7 upload time 0")
        << with([](ModemFields& f) { f.autoUpLogTime = "0"; }) << plain << Title
        << "AutoUPLogTime must bigger than 0" << ModemCheckField::AutoUpLogTime << true;
    // The address field is named but selectText stays false; only the number fields out of range
    // ask for a selection.
    QTest::newRow("8 empty server address")
        << with([](ModemFields& f) { f.serverAddressTyped.clear(); }) << MessageKind::Warning
        << "Notice"
        << "not Set IPaddress!" << ModemCheckField::ServerAddress << false;
    // The two dots enclose an empty second field, which has a message of its own, apart from that
    // of a field too large.
    QTest::newRow("9 server address with an empty field")
        << with([](ModemFields& f) { f.serverAddressTyped = "10..2.3"; }) << plain << Title
        << "Ip is vice,please reimport!" << ModemCheckField::ServerAddress << false;
    QTest::newRow("9 server address field of 300")
        << with([](ModemFields& f) { f.serverAddressTyped = "10.300.2.3"; }) << plain << Title
        << "Ip is error ,please reimport!" << ModemCheckField::ServerAddress << false;
    // Same text and field as for 300, but the kind is Error instead of Plain, so the two cases
    // must stay distinct.
    QTest::newRow("9 server address field no number: the raised error")
        << with([](ModemFields& f) { f.serverAddressTyped = "10.x.2.3"; }) << error << Title
        << "Ip is error ,please reimport!" << ModemCheckField::ServerAddress << false;
    // The first dot comes after 300 digits. This ends in the range error with no field named, not
    // in the message for a bad address.
    QTest::newRow("9 server address dot too far: range error, focus stays")
        << with([](ModemFields& f) { f.serverAddressTyped = QString(300, u'1') + ".1.1.1"; })
        << error << Title << "Range check error" << ModemCheckField::None << false;
    QTest::newRow("10 empty DNS address")
        << with([](ModemFields& f) { f.dnsAddressTyped.clear(); }, dnsType(passing())) << plain
        << Title << "DNSIP not null" << ModemCheckField::DnsAddress << false;
    // The trailing dot leaves the fourth field empty. The text equals that of check 9, so only the
    // field tells the two apart.
    QTest::newRow("11 DNS address with an empty field")
        << with([](ModemFields& f) { f.dnsAddressTyped = "8.8.8."; }, dnsType(passing())) << plain
        << Title << "Ip is vice,please reimport!" << ModemCheckField::DnsAddress << false;
    QTest::newRow("12 empty URL") << with([](ModemFields& f) { f.url.clear(); }, dnsType(passing()))
                                  << plain << Title << "URL  not null" << ModemCheckField::Url
                                  << false;
}

void TestModemChecks::firstFailure()
{
    QFETCH(ModemFields, fields);

    const std::optional<ModemCheckFailure> failure = checkModemFields(fields);

    // Has to come before the comparisons: QVERIFY returns from the test when there is no failure,
    // so the optional is not dereferenced while empty.
    QVERIFY(failure);
    QTEST(failure->message.kind, "kind");
    QTEST(failure->message.caption, "caption");
    QTEST(failure->message.text, "text");
    QTEST(failure->field, "field");
    QTEST(failure->selectText, "selectText");
}

void TestModemChecks::allPass_data()
{
    QTest::addColumn<ModemFields>("fields");

    QTest::newRow("server by address") << passing();
    QTest::newRow("server by DNS and URL") << dnsType(passing());
    // A leading zero is accepted, and 10 is the highest count that passes, 11 being rejected in
    // the table above.
    QTest::newRow("interval typed 05, bounds 1 and 10")
        << with([](ModemFields& f) { f.redialInterval = "05", f.redialCount = "10"; });
    // "x" as upload time and an empty address would both fail with the server on.
    QTest::newRow("server off: its fields are not judged") << with([](ModemFields& f) {
        f.authServer = false;
        f.autoUpLogTime = "x";
        f.serverAddressTyped.clear();
    });
    QTest::newRow("IPType: DNS address and URL not judged")
        << with([](ModemFields& f) { f.dnsAddressTyped.clear(), f.url.clear(); });
    QTest::newRow("DNSType: server address not judged")
        << with([](ModemFields& f) { f.serverAddressTyped = "x"; }, dnsType(passing()));
    QTest::newRow("address with blanks and leading zeros")
        << with([](ModemFields& f) { f.serverAddressTyped = " 010.001.002.003"; });
}

void TestModemChecks::allPass()
{
    QFETCH(ModemFields, fields);
    const std::optional<ModemCheckFailure> failure = checkModemFields(fields);
    // The text can be taken only from a failure that exists, so the passing case supplies an empty
    // string.
    QVERIFY2(!failure, failure ? qPrintable(failure->message.text) : "");
}

// The kind travels as int so that -1 can stand for no failure. With bounds 5 and 8, the texts 4
// and 9 are the nearest values outside and 6 lies inside.
void TestModemChecks::keyAddedSinceIsJudgedByItsRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("inside") << "6" << -1 << "";
    QTest::newRow("empty") << "" << int(MessageKind::Information)
                           << "Spare can not be null,you must input it,please!";
    QTest::newRow("below") << "4" << int(MessageKind::Plain) << "Spare is between 5 and 8";
    QTest::newRow("above") << "9" << int(MessageKind::Plain) << "Spare is between 5 and 8";
}

// A number key the page's own checks do not name: its row alone decides.
void TestModemChecks::keyAddedSinceIsJudgedByItsRow()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // Copies an existing row and replaces its key, text and bounds; what is not replaced, such as
    // the group, stays that of RedialCount.
    ModemKeyRow spare = modemKeyRow(ModemKey::RedialCount);
    spare.key = QStringLiteral("Spare");
    // A pointer to member tells the check which text to read, so apn can serve as the number field
    // here.
    spare.text = &ModemFields::apn;
    spare.low = 5;
    spare.high = 8;
    ModemFields fields = passing();
    fields.apn = text;

    const auto failure = checkNumberRows(fields, ModemKeyGroup::Modem, {spare});
    QCOMPARE(failure ? int(failure->message.kind) : -1, kind);
    QCOMPARE(failure ? failure->message.text : QString(), message);
    QCOMPARE(failure ? failure->key : QString(), failure ? "Spare" : "");
    // Asked for the other group, the row is skipped, even with the texts that fail under Modem.
    QVERIFY(!checkNumberRows(fields, ModemKeyGroup::Server, {spare}));
}

// No application object is created, as the checks work on plain values. The moc include below is
// needed because the Q_OBJECT class lives in this source file.
QTEST_APPLESS_MAIN(TestModemChecks)
#include "tst_modem_checks.moc"
