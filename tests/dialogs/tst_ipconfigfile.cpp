// SPDX-License-Identifier: GPL-3.0-or-later
#include "IpConfigTestDirectory.h"
#include "dialogs/IpConfigFile.h"
#include "platform/Errors.h"

#include <QtTest>

using namespace dialogs;

// Checks that IP settings survive the trip through IPconfig.ini and that a failed write is
// reported with its path. The tests either put raw ini bytes into a temporary directory or call
// the save functions, then read four texts back with LoadIpConfig. Those functions take no path,
// so the directory has to be in place before they are called. Every data row gets a new directory,
// which keeps one row's file out of the next.
class IpConfigFileTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void loadReadsStoredTexts_data();
    void loadReadsStoredTexts();
    void dhcpChoiceKeepsStoredAddress();
    void staticAddressIsReadBack();
    void unwritableFileNamesItsPath_data();
    void unwritableFileNamesItsPath();

  private:
    std::unique_ptr<IpConfigTestDirectory> dir;
};

void IpConfigFileTest::init()
{
    dir = std::make_unique<IpConfigTestDirectory>();
    // A failure here makes Qt Test skip the test body, so no test runs without its directory.
    QVERIFY(dir->isValid());
}

void IpConfigFileTest::cleanup()
{
    dir.reset();
}

void IpConfigFileTest::loadReadsStoredTexts_data()
{
    QTest::addColumn<QByteArray>("ini");       // empty: no file at all
    QTest::addColumn<QStringList>("expected"); // address, mask, gateway, choice

    QTest::newRow("no file") << QByteArray() << QStringList{"", "", "", ""};
    QTest::newRow("all keys") << QByteArray("[Config]\nIPRadio=1\nIPaddress=10 .1  .2  .3\n"
                                            "subMask=255.0  .0  .0\nGateWay=10 .1  .2  .254\n")
                              << QStringList{"10 .1  .2  .3", "255.0  .0  .0", "10 .1  .2  .254",
                                             "1"};
    // Only the blanks at both ends go: "   .   .   .   " loads as ".   .   .", with the padding
    // between the dots kept. The two keys left out load as empty texts.
    QTest::newRow("blanks around values")
        << QByteArray("[Config]\nIPRadio=  0  \nIPaddress=   .   .   .   \n")
        << QStringList{".   .   .", "", "", "0"};
    QTest::newRow("keys of another section")
        << QByteArray("[Other]\nIPRadio=1\nIPaddress=1.2.3.4\n") << QStringList{"", "", "", ""};
}

void IpConfigFileTest::loadReadsStoredTexts()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    if (!ini.isEmpty())
        dir->writeIni(ini);

    QString address, mask, gateway, choice;
    LoadIpConfig(address, mask, gateway, choice);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{address, mask, gateway, choice}), expected);
}

void IpConfigFileTest::dhcpChoiceKeepsStoredAddress()
{
    SaveStaticAddress("192.168.1  .7  ", "255.255.255.0  ", "192.168.1  .1  ");
    // This save may change the choice alone; dropping the other keys would lose the three texts
    // stored just before.
    SaveDhcpChoice();

    QString address, mask, gateway, choice;
    LoadIpConfig(address, mask, gateway, choice);
    QCOMPARE(choice, QStringLiteral("0"));
    QCOMPARE(address, QStringLiteral("192.168.1  .7"));
    QCOMPARE(mask, QStringLiteral("255.255.255.0"));
    QCOMPARE(gateway, QStringLiteral("192.168.1  .1"));
}

void IpConfigFileTest::staticAddressIsReadBack()
{
    SaveDhcpChoice();
    SaveStaticAddress("10 .1  .2  .3  ", "255.0  .0  .0  ", "   .   .   .   ");

    QString address, mask, gateway, choice;
    LoadIpConfig(address, mask, gateway, choice);
    QCOMPARE((QStringList{address, mask, gateway, choice}),
             (QStringList{"10 .1  .2  .3", "255.0  .0  .0", ".   .   .", "1"}));
}

void IpConfigFileTest::unwritableFileNamesItsPath_data()
{
    QTest::addColumn<bool>("dhcp");
    QTest::newRow("DHCP") << true;
    QTest::newRow("fixed address") << false;
}

void IpConfigFileTest::unwritableFileNamesItsPath()
{
    QFETCH(bool, dhcp);
    // A regular file where the directory should be: no write can succeed, not even as root.
    const QString notADirectory = dir->moveOntoRegularFile();
    QVERIFY(!notADirectory.isEmpty());

    try {
        if (dhcp)
            SaveDhcpChoice();
        else
            SaveStaticAddress("10 .1  .2  .3  ", "255.0  .0  .0  ", "10 .1  .2  .1  ");
        // Reached only when the save returned normally, which would mean the failure was
        // swallowed.
        QFAIL("the write did not fail");
    } catch (const platform::WriteError& error) {
        QCOMPARE(error.text(),
                 QStringLiteral("Unable to write to %1/IPconfig.ini").arg(notADirectory));
    }
}

QTEST_GUILESS_MAIN(IpConfigFileTest)
#include "tst_ipconfigfile.moc"
