// SPDX-License-Identifier: GPL-3.0-or-later
// A device configured by quillon-cli from the options.ini that "&Set" saved
// receives exactly what "&Set" sent: from the disable on, the two journals
// hold the same writes and control commands, entry by entry. The tool reads
// each key once, before the disable, where "&Set" reads it before its write.

#include "CliRun.h"
#include "DeviceRig.h"
#include "control_settings.h"

#include <QDir>
#include <QTest>

namespace
{

// No value with blanks at either end: the settings file does not keep them,
// so the window itself would send them trimmed after its next start.
const QStringList ModemPageControls = {
    "CMBModem=0",        "CMBConnect=0",    "APNEdit=internet",         "EDTUserName=tech",
    "EDTpsw=pa=ss word", "EDTNum=*99***1#", "EdtRedialTimeInterval=05", "EdtRedialCount=3"};

QStringList fromDisable(const QStringList& all)
{
    const qsizetype at = all.indexOf("1003");
    return at < 0 ? QStringList() : all.mid(at);
}

QStringList withoutReads(const QStringList& steps)
{
    QStringList out;
    for (const QString& step : steps)
        if (!step.startsWith("11 "))
            out << step;
    return out;
}

// The keys "&Set" read after its "~OS" probe, each before its write.
QStringList keysRead(const QStringList& steps)
{
    QStringList keys;
    for (const QString& step : steps)
        if (step.startsWith("11 ") && step != "11 ~OS")
            keys << step.mid(3);
    return keys;
}

} // namespace

class CliParityTest : public QObject
{
    Q_OBJECT

  private slots:
    void cliSendsWhatSetSent_data()
    {
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<QStringList>("terminalArguments");
        QTest::newRow("server off, scrambled hidden values")
            << ModemPageControls + QStringList{"CBAuthServer=off"} << QStringList{};
        QTest::newRow("server by address, plain hidden values")
            << ModemPageControls + QStringList{"CBAuthServer=on",
                                               "CMBKeep=0",
                                               "EDTAutoUPT=30",
                                               "CMDChcekM=1",
                                               "Edit2=",
                                               "Edit3=12",
                                               "AuthServerIPEdt=010. 01.002.003",
                                               "RadioButton3=on",
                                               "URLEdit=http://auth.example/?a=b"}
            << QStringList{"--os", "LINUX"};
        QTest::newRow("server by dns and url, nothing selected in the check mode")
            << ModemPageControls + QStringList{"CBAuthServer=on", "EDTAutoUPT=1",
                                               "CMDChcekM=-1",    "DNSIPEdit=8.8.4.4",
                                               "RadioButton4=on", "URLEdit=auth.example"}
            << QStringList{};
    }

    void cliSendsWhatSetSent()
    {
        QFETCH(QStringList, page);
        QFETCH(QStringList, terminalArguments);

        TerminalRig byWindow;
        TerminalRig byCli;
        QVERIFY2(byWindow.startTcp(terminalArguments), qPrintable(byWindow.error()));
        QVERIFY2(byCli.startTcp(terminalArguments), qPrintable(byCli.error()));

        SystemActionRecorder system;
        WindowFixture fixture;
        openActiveWindow(fixture);
        pointAtLoopback(fixture, byWindow.port());
        setControls(fixture, page);
        fixture.control<QAbstractButton>("BitBtn1")->click();
        QCOMPARE(fixture.messageTexts(),
                 QStringList{"Set successfully!\r\rDevice will Restart..."});

        // The CLI opens the saved password with the same user's key.
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("quillon"));
        QVERIFY(QFile::copy(fixture.paths().keyFile, home.filePath("quillon/secret.key")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", home.path());
        const CliRun run = runCli({"apply", "--profile", fixture.paths().optionsFile, "--device",
                                   QStringLiteral("127.0.0.1:%1").arg(byCli.port())},
                                  {}, environment);
        QVERIFY2(run.exitCode == 0, run.err.constData());

        const QStringList windowSteps = fromDisable(steps(byWindow.finalJournal()));
        QVERIFY(windowSteps.contains("1004"));
        const QStringList cliSteps = steps(byCli.finalJournal());
        QCOMPARE(withoutReads(fromDisable(cliSteps)), withoutReads(windowSteps));
        const QStringList beforeDisable = cliSteps.mid(0, cliSteps.indexOf("1003"));
        QStringList openAndRead = {"connect", "1", "11 ~OS"};
        for (const QString& key : keysRead(windowSteps))
            openAndRead << "11 " + key;
        QCOMPARE(beforeDisable, openAndRead);
        QVERIFY(keysRead(fromDisable(cliSteps)).isEmpty());
    }
};

QTEST_MAIN(CliParityTest)
#include "tst_cli_parity.moc"
