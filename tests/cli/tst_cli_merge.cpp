// SPDX-License-Identifier: GPL-3.0-or-later
// --merge without a device: the device's values completing a profile that
// gives only some keys, the way Compare reads them back, and the option list
// the page's checks then allow.

#include "cli/ProfileFields.h"
#include "cli/ProfileMerge.h"

#include <QTest>

using namespace profile;

using namespace cli;

namespace
{

using Pairs = QList<QPair<QString, QString>>;

// What a device holds after "&Set" with the server on, by address.
const Pairs ServerOnDevice = {
    {"~MODEM", "2"},
    {"ConnectMODEM", "1"},
    {"APN", "cmnet"},
    {"RedialTimeInterval", "5"},
    {"RedialCount", "3"},
    {"ModemUserName", "tech"},
    {"ModemPassword", "pw"},
    {"ModemDialNumber", "*99#"},
    {"ModemKeepLive", "0"},
    {"AutoUPLogTime", "30"},
    {"AuthServerCheckMode", "1"},
    {"AuthServerREQ", "4"},
    {"ASTimeOut", "12"},
    {"AuthServerIP", "10.1.2.3"},
    {"Auth_DNS", "0.0.0.0"},
    {"Auth_URL", "http://a"},
    {"~AuthServer", "1"},
};

// The same with the server off: the placeholders "&Set" sends.
const Pairs ServerOffDevice = {
    {"~MODEM", "2"},
    {"ConnectMODEM", "0"},
    {"APN", "web"},
    {"RedialTimeInterval", "9"},
    {"RedialCount", "2"},
    {"ModemUserName", ""},
    {"ModemPassword", "pw"},
    {"ModemDialNumber", "*99#"},
    {"ModemKeepLive", "0"},
    {"AutoUPLogTime", "0"},
    {"AuthServerCheckMode", "0"},
    {"AuthServerREQ", "0"},
    {"ASTimeOut", "0"},
    {"AuthServerIP", "0.0.0.0"},
    {"Auth_DNS", "0.0.0.0"},
    {"Auth_URL", ""},
    {"~AuthServer", "0"},
};

// The unreadable key gets status 0 but keeps its value in the entry, so a merge that ignored the
// status would pass the value on and be caught. With the default argument no key matches and each
// value counts as read.
DeviceValues deviceValues(const Pairs& pairs, const QString& unreadable = QString())
{
    DeviceValues values;
    for (const auto& [key, value] : pairs)
        values << DeviceValue{key, key == unreadable ? 0 : DeviceStatusRead, value};
    return values;
}

// An empty list gives an empty profile, the case in which the device has to supply everything.
Profile profileOf(const Pairs& pairs)
{
    Profile profile;
    for (const auto& [key, value] : pairs)
        profile.insert(key, value);
    return profile;
}

// Keeps the order of the pairs. The first test compares whole lists, so the order of the device
// tables above is part of what it expects.
QStringList optionsOf(const Pairs& pairs)
{
    QStringList options;
    for (const auto& [key, value] : pairs)
        options << key + '=' + value;
    return options;
}

} // namespace

// Follows the path of apply --merge in memory: mergeProfileWithDevice() fills a partial profile
// from the device's values, then checkedOptions() checks the result and turns it into the options
// to send. The first test wants the held options back unchanged, the second looks at what given
// keys alter, and the third stops after the merge, since an unreadable value has to be refused
// there.
class CliMergeTest : public QObject
{
    Q_OBJECT

  private slots:
    // A device that already holds what the profile gives gets back the very
    // options it holds: nothing for the apply to write.
    void mergingWhatTheDeviceHoldsChangesNothing_data()
    {
        QTest::addColumn<Pairs>("device");
        QTest::addColumn<Pairs>("given");
        QTest::newRow("server on, empty profile") << ServerOnDevice << Pairs{};
        QTest::newRow("server on, apn as held") << ServerOnDevice << Pairs{{"APN", "cmnet"}};
        QTest::newRow("server off, empty profile") << ServerOffDevice << Pairs{};
        QTest::newRow("server off, two keys as held")
            << ServerOffDevice << Pairs{{"RedialCount", "2"}, {"~AuthServer", "0"}};
    }

    void mergingWhatTheDeviceHoldsChangesNothing()
    {
        QFETCH(Pairs, device);
        QFETCH(Pairs, given);
        const ProfileMerge merge = mergeProfileWithDevice(profileOf(given), deviceValues(device));
        // The profile is dereferenced on the next line, so a refused merge has to end the test
        // here, with its error shown.
        QVERIFY2(merge.profile, qPrintable(merge.error));
        const CheckedOptions checked = checkedOptions(*merge.profile);
        QVERIFY2(checked.options, qPrintable(checked.error));
        QStringList held = optionsOf(device);
        if (device == ServerOnDevice)
            held.removeAll("Auth_DNS=0.0.0.0"); // the list sends the chosen kind only
        // Compares order as well as content, so an option added, lost or moved fails.
        QCOMPARE(*checked.options, held);
    }

    // Left-out keys keep the device's values; given keys win; the checks run
    // on the result.
    void givenKeysOverTheDevice_data()
    {
        QTest::addColumn<Pairs>("device");
        QTest::addColumn<Pairs>("given");
        QTest::addColumn<QStringList>("expected"); // options that must be in the list
        QTest::addColumn<QString>("error");

        QTest::newRow("apn only") << ServerOnDevice << Pairs{{"APN", "internet"}}
                                  << QStringList{"APN=internet", "RedialCount=3",
                                                 "ModemUserName=tech", "AuthServerIP=10.1.2.3",
                                                 "~AuthServer=1"}
                                  << "";
        QTest::newRow("server switched off")
            << ServerOnDevice << Pairs{{"~AuthServer", "0"}}
            << QStringList{"AuthServerIP=0.0.0.0", "~AuthServer=0", "ModemPassword=pw"} << "";
        QTest::newRow("a DNS server alone chooses the DNS kind")
            << ServerOnDevice << Pairs{{"Auth_DNS", "10.9.9.9"}}
            << QStringList{"Auth_DNS=10.9.9.9", "Auth_URL=http://a"} << "";
        // The device holds only placeholders for the server's keys. The check stops at
        // AutoUPLogTime, which it holds as 0.
        QTest::newRow("server switched on without its keys fails its check")
            << ServerOffDevice << Pairs{{"~AuthServer", "1"}} << QStringList{} << "AutoUPLogTime";
        QTest::newRow("server switched on with its keys")
            << ServerOffDevice
            << Pairs{{"~AuthServer", "1"}, {"AutoUPLogTime", "60"}, {"AuthServerIP", "10.0.0.5"}}
            << QStringList{"AutoUPLogTime=60", "AuthServerIP=10.0.0.5", "APN=web",
                           "RedialTimeInterval=9"}
            << "";
        // The merge itself accepts 99; the refusal comes from the check that follows it.
        QTest::newRow("a given value out of range fails its check")
            << ServerOnDevice << Pairs{{"RedialCount", "99"}} << QStringList{} << "RedialCount";
    }

    void givenKeysOverTheDevice()
    {
        QFETCH(Pairs, device);
        QFETCH(Pairs, given);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        const ProfileMerge merge = mergeProfileWithDevice(profileOf(given), deviceValues(device));
        QVERIFY2(merge.profile, qPrintable(merge.error));
        const CheckedOptions checked = checkedOptions(*merge.profile);
        // In these rows the merge has already succeeded, so the failure has to come from the
        // check. The table gives only the key the message starts with, and there is no option list
        // to go on with.
        if (!error.isEmpty()) {
            QVERIFY(!checked.options);
            QVERIFY2(checked.error.startsWith(error), qPrintable(checked.error));
            return;
        }
        QVERIFY2(checked.options, qPrintable(checked.error));
        // Just the options named in the row are looked for; the others in the list are not judged
        // here.
        for (const QString& option : expected)
            QVERIFY2(checked.options->contains(option), qPrintable(option));
    }

    // A value that cannot be read is never replaced by a guess: the merge
    // refuses unless the profile gives that key itself.
    void unreadableValueNeedsTheProfile_data()
    {
        QTest::addColumn<QString>("unreadable");
        QTest::addColumn<Pairs>("given");
        QTest::addColumn<bool>("merges");
        QTest::newRow("password, not given") << "ModemPassword" << Pairs{} << false;
        QTest::newRow("password, given")
            << "ModemPassword" << Pairs{{"ModemPassword", "x"}} << true;
        // With the server off this key goes out as a placeholder, so the value that could not be
        // read is not needed.
        QTest::newRow("server key while the server goes off")
            << "AutoUPLogTime" << Pairs{{"~AuthServer", "0"}} << true;
        QTest::newRow("server key while the server stays on")
            << "AutoUPLogTime" << Pairs{} << false;
    }

    void unreadableValueNeedsTheProfile()
    {
        QFETCH(QString, unreadable);
        QFETCH(Pairs, given);
        QFETCH(bool, merges);
        const ProfileMerge merge =
            mergeProfileWithDevice(profileOf(given), deviceValues(ServerOnDevice, unreadable));
        // The profile is converted to bool because only its presence is compared.
        QCOMPARE(bool(merge.profile), merges);
        // The colon and blank show that the message starts with the whole key, not with a longer
        // name that begins the same way.
        if (!merges)
            QVERIFY2(merge.error.startsWith(unreadable + ": "), qPrintable(merge.error));
    }
};

QTEST_GUILESS_MAIN(CliMergeTest)
#include "tst_cli_merge.moc"
