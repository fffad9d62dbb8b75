// SPDX-License-Identifier: GPL-3.0-or-later
// The wireless page's checks from plain field values: the first failing
// check's message, the field it takes the user to and, for a recorded key
// problem, the key format it selects.

#include "profile/WirelessChecks.h"

#include <QTest>

using namespace profile;

// The three types are columns of the test table, which stores its values as QVariant and so needs
// them registered.
Q_DECLARE_METATYPE(WirelessFields)
Q_DECLARE_METATYPE(WirelessField)
Q_DECLARE_METATYPE(platform::MessageKind)

namespace
{

using platform::MessageKind;

// A page that passes every check. The rows below each spoil a copy of it, so the reported failure
// comes from the change made in the row.
WirelessFields networkPage()
{
    WirelessFields fields;
    fields.active = true;
    fields.networkName = QStringLiteral("site-ap");
    fields.networkLink = true;
    // The look of an address mask with nothing typed in. It is not empty and passes the check,
    // unlike 0.0.0.0.
    fields.linkAddress = QStringLiteral("   .   .   .   ");
    fields.linkPort = QStringLiteral("4370");
    fields.keyFormat = 0;
    // Keys are counted from 1 and their texts from 0, so default key 1 is keyTexts[0]. Its ten
    // characters just meet the minimum of format 0.
    fields.defaultKey = 1;
    fields.keyTexts = {QStringLiteral("0123456789"), {}, {}, {}};
    return fields;
}

WirelessFields serialPage()
{
    // Starts from the network page, so the network name, the address and the keys stay filled in.
    // The link switch decides which group of fields is judged.
    WirelessFields fields = networkPage();
    fields.networkLink = false;
    fields.linkDeviceId = QStringLiteral("1");
    fields.linkComPort = QStringLiteral("3");
    fields.linkBaudRate = QStringLiteral("57600");
    return fields;
}

// Takes the page by value and hands the copy to the change, so a row can alter fields in place
// without touching other rows.
template <typename Change> WirelessFields with(WirelessFields fields, Change change)
{
    change(fields);
    return fields;
}

} // namespace

// One table holds pages that must fail, with the full reaction expected, and the other holds pages
// that must pass.
class TestWirelessChecks : public QObject
{
    Q_OBJECT

  private slots:
    void firstFailure_data();
    void firstFailure();
    void allPass_data();
    void allPass();
};

void TestWirelessChecks::firstFailure_data()
{
    QTest::addColumn<WirelessFields>("fields");
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<WirelessField>("field");
    QTest::addColumn<int>("keyFormat"); // -1: none selected

    const auto warning = MessageKind::Warning;
    const auto info = MessageKind::Information;
    const QString notice = QStringLiteral("notice");

    // Both the name and the address are wrong here, and the name is reported, which fixes the
    // order of the two checks. Two blanks count as no name.
    QTest::newRow("TC/IP 1 blank network name, before the address")
        << with(networkPage(),
                [](WirelessFields& f) { f.networkName = "  ", f.linkAddress = "0.0.0.0"; })
        << info << "Information"
        << "ID(SSID) can not be null,you must input it,please!" << WirelessField::NetworkName << -1;
    QTest::newRow("TC/IP 2 address 0.0.0.0")
        << with(networkPage(), [](WirelessFields& f) { f.linkAddress = "0.0.0.0"; }) << warning
        << "提示"
        << "AddressIP can not be null,you must input it ,pls!" << WirelessField::Address << -1;
    QTest::newRow("TC/IP 3 blank port")
        << with(networkPage(), [](WirelessFields& f) { f.linkPort = " "; }) << warning << notice
        << "PortEdtWire can not be null,you must input it ,pls!" << WirelessField::Port << -1;
    // There is no key 9, so p9=1 is passed over. The entry p2=0 is the first that stops, and p1=3
    // after it is not reported.
    QTest::newRow("TC/IP 4 first problem that stops: key 2 at format 0")
        << with(networkPage(),
                [](WirelessFields& f) {
                    f.keyProblems = {"p9=1", "p2=0", "p1=3"};
                })
        << warning << notice << "pls enter 64-bit(104+24)-10 hexadecimal digits"
        << WirelessField::Key2 << 0;
    // An entry names the key before the = and the format after it: p1=3 leads to the first key
    // field and selects format 3.
    QTest::newRow("TC/IP 4 key 1 at format 3")
        << with(networkPage(), [](WirelessFields& f) { f.keyProblems = {"p1=3"}; }) << warning
        << notice << "Password 1 can not less 13" << WirelessField::Key1 << 3;
    QTest::newRow("TC/IP 4 key 4 at format 2")
        << with(networkPage(), [](WirelessFields& f) { f.keyProblems = {"p4=2"}; }) << warning
        << notice << "pls 64-bit(40+24)-5 ASCII characters" << WirelessField::Key4 << 2;
    // The COM port is cleared as well, so this row also shows that the device number is checked
    // before it.
    QTest::newRow("RS232 1 blank device number")
        << with(serialPage(),
                [](WirelessFields& f) { f.linkDeviceId.clear(), f.linkComPort.clear(); })
        << warning << notice << "DeviceId can not be null,you must input it ,pls!"
        << WirelessField::DeviceId << -1;
    // A tab counts as blank, so the check looks for visible text and not just for an empty string.
    QTest::newRow("RS232 2 blank COM port")
        << with(serialPage(), [](WirelessFields& f) { f.linkComPort = "\t"; }) << warning << notice
        << "ComPort can not be null,you must input it ,pls!" << WirelessField::ComPort << -1;
    QTest::newRow("RS232 3 blank baud rate")
        << with(serialPage(), [](WirelessFields& f) { f.linkBaudRate.clear(); }) << warning
        << notice << "BaudRate can not be null,you must input it ,pls!" << WirelessField::BaudRate
        << -1;
    // Nine characters where format 0 needs ten. Unlike a recorded key problem, this failure
    // selects no key format.
    QTest::newRow("default key too short for its format")
        << with(networkPage(), [](WirelessFields& f) { f.keyTexts[0] = "012345678"; }) << info
        << "Information"
        << "can not less 10 " << WirelessField::Key1 << -1;
    // The empty name is not reported because the page is disabled, but the default key is still
    // measured. Key 3 is keyTexts[2], and the five characters of "short" are under the 13 that
    // format 3 needs.
    QTest::newRow("default key judged on a disabled page too")
        << with(networkPage(),
                [](WirelessFields& f) {
                    f.active = false;
                    f.networkName.clear();
                    f.keyFormat = 3;
                    f.defaultKey = 3;
                    f.keyTexts[2] = "short";
                })
        << info << "Information"
        << "can not less 13 " << WirelessField::Key3 << -1;
}

void TestWirelessChecks::firstFailure()
{
    QFETCH(WirelessFields, fields);
    QFETCH(int, keyFormat);

    const std::optional<WirelessCheckFailure> failure = checkWirelessPage(fields);

    // Ends the test when no failure was found, since the lines below look inside the optional.
    QVERIFY(failure);
    // QTEST compares with the column of that name in the current row, so no separate QFETCH is
    // needed for it.
    QTEST(failure->message.kind, "kind");
    QTEST(failure->message.caption, "caption");
    QTEST(failure->message.text, "text");
    QTEST(failure->field, "field");
    // A failure without a format is compared as -1, the value the table uses for none.
    QCOMPARE(failure->keyFormat.value_or(-1), keyFormat);
}

void TestWirelessChecks::allPass_data()
{
    QTest::addColumn<WirelessFields>("fields");

    QTest::newRow("TC/IP, mask's blank address passes") << networkPage();
    // Both changes would stop a network page: a blank name and a recorded problem for key 1. Over
    // the serial link neither is looked at.
    QTest::newRow("RS232: network name and key problems not judged")
        << with(serialPage(), [](WirelessFields& f) {
               f.networkName.clear();
               f.keyProblems = {"p1=0"};
           });
    // The cleared port would give a warning on an active page. The default key is still long
    // enough, so nothing else stops.
    QTest::newRow("disabled page: no field judged") << with(networkPage(), [](WirelessFields& f) {
        f.active = false;
        f.linkPort.clear();
    });
    // Format 4 and key 5 do not exist, and the leading blank of the last entry is not trimmed
    // away, so none of the three matches.
    QTest::newRow("problem entries outside the table stop nothing")
        << with(networkPage(), [](WirelessFields& f) {
               f.keyProblems = {"p1=4", "p5=0", " p1=0"};
           });
    // The minimum length comes from the format. With format -1 there is none to apply, and even an
    // empty key passes.
    QTest::newRow("no format: key length not judged")
        << with(networkPage(), [](WirelessFields& f) { f.keyFormat = -1, f.keyTexts[0].clear(); });
    // Default key 0 means that no key is chosen, so there is no text to measure. It must not be
    // used as an index, since keys count from 1.
    QTest::newRow("no key radio checked")
        << with(networkPage(), [](WirelessFields& f) { f.defaultKey = 0, f.keyTexts[0].clear(); });
}

void TestWirelessChecks::allPass()
{
    QFETCH(WirelessFields, fields);
    const std::optional<WirelessCheckFailure> failure = checkWirelessPage(fields);
    // On an unexpected failure its text is shown in the test log. The condition guards the access,
    // because an empty optional has no message to read.
    QVERIFY2(!failure, failure ? qPrintable(failure->message.text) : "");
}

// No application object is created at all, so checkWirelessPage() has to work without one.
QTEST_APPLESS_MAIN(TestWirelessChecks)
#include "tst_wireless_checks.moc"
