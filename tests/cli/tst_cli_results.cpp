// SPDX-License-Identifier: GPL-3.0-or-later
// What a report line claims, held against the simulated device's journal:
// the restart and the enable as the device answered them, devices told apart
// by their numbers on one serial line, no write whose before-values are not
// on disk, values given as empty, writes confirmed only by a read.

#include "CliRun.h"
#include "DeviceRig.h"
#include "expected_options.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace
{

// Distinctive enough to be searched for: noWriteWithoutItsHistory() checks that this text appears
// nowhere in the program's output.
const QString Password = QStringLiteral("Sim-Secret-42");

const QByteArray ProfileIni = quillon::testing::sampleServerProfile(
    "cmnet", Password.toUtf8(), "locatIP=192.168.1.201\nPort=4370\n");

// What "&Set" sends for that page, in its order.
const QStringList ProfileOptions = quillon::testing::modemHeadOptions("cmnet", Password, "*99#") +
                                   quillon::testing::sampleServerOptions();

// The keys the journal shows written, each once, in order.
QStringList writtenKeys(const QList<JournalLine>& journal)
{
    // A write request carries KEY=value, so "APN=cmnet" gives "APN". A key written again after a
    // missing answer still counts once, as it does in the report. Requests count whether or not
    // the device acknowledged them.
    QStringList keys;
    for (const JournalLine& line : requestsOf(journal, 12)) {
        const QString key = line.option.section(QLatin1Char('='), 0, 0);
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

QString message(const QJsonObject& report)
{
    // A null or missing error gives an empty text, so a contains() on it fails and does not crash.
    return report.value("error").toObject().value("message").toString();
}

// "" for null, as the report writes a control command nobody sent.
QString answerOf(const QJsonObject& report, const char* field)
{
    // Keeps three cases apart: null becomes "", a text is returned as it is, and a field that is
    // missing or of another type becomes "(absent)". A report that lost the field therefore cannot
    // pass for one that says null.
    const QJsonValue value = report.value(QLatin1String(field));
    return value.isNull() ? QString() : value.toString(QStringLiteral("(absent)"));
}

// Includes hidden files and subfolders, so a leftover under a temporary name is found as well. A
// folder that does not exist gives an empty list.
QStringList filesUnder(const QString& directory)
{
    QStringList files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// Each test starts one or more simulated devices of its own, runs the built program against them
// and compares two accounts of the same run: the JSON report lines and the journal the device
// kept. The journal decides, and the report has to agree with it. The tests share only the
// temporary folder and the profile that initTestCase() writes there before any of them runs. Runs
// that need a signal or a resource limit start the program directly; the others go through apply()
// or runCli().
class CliResultsTest : public QObject
{
    Q_OBJECT

  private:
    // Holds the profile, the inventories, the configuration and the default history, and is
    // removed with the test object. Tests that look inside a history folder use a temporary folder
    // of their own, because entries from other tests gather in this one.
    QTemporaryDir dir_;
    QString profile_;

    // Returns the full path, ready for a command line. An existing file of that name is replaced.
    // A failure ends the whole program, because QVERIFY returns without a value and cannot be used
    // in a function that has to return one.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(content);
        return file.fileName();
    }

    // Points configuration and history into the temporary folder, so a run neither reads nor
    // changes those of the user who starts the tests. An empty argument means the shared history
    // folder.
    QProcessEnvironment environment(const QString& historyDirectory = QString()) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        environment.insert("QUILLON_HISTORY_DIR", historyDirectory.isEmpty()
                                                      ? dir_.filePath("history")
                                                      : historyDirectory);
        return environment;
    }

    // Adds --json to each run, since the tests read the result through reports(). The input goes
    // to the program's standard input, which matters with "--inventory -".
    CliRun apply(const QStringList& arguments, const QByteArray& input = QByteArray(),
                 const QString& historyDirectory = QString())
    {
        return runCli(QStringList{"apply", "--json"} + arguments, input,
                      environment(historyDirectory));
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The later tests pass this path to the program, so it has to exist before the first of
        // them.
        profile_ = writeFile("profile.ini", ProfileIni);
    }

    // Every line tells how the device took its restart and its enable; a
    // device that did not acknowledge one of them is no success, whatever
    // its values, and its written keys are still those the journal shows.
    void restartAndEnableAreReportedAsAnswered_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("restart"); // "": null
        QTest::addColumn<QString>("enable");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("told");

        // Parts of the message, looked for with contains(): one message may have to tell both, as
        // it does when the link drops at the restart.
        const QString restartText = "values written; the device did not confirm its restart";
        const QString disabledText = "the device may still be disabled";
        QTest::newRow("both acknowledged") << QStringList{} << QStringList{} << "changed"
                                           << "done"
                                           << "done" << 0 << QStringList{};
        // The refusal comes after the writes, so the values are in place and the enable still goes
        // out and is acknowledged. The run is a failure all the same, with exit code 2.
        QTest::newRow("restart refused")
            << QStringList{"--refuse", "1004"} << QStringList{} << "failed"
            << "refused"
            << "done" << 2 << QStringList{restartText};
        QTest::newRow("restart unanswered")
            << QStringList{"--no-reply", "1004"} << QStringList{} << "failed"
            << "no answer"
            << "done" << 2 << QStringList{restartText};
        // The lost link takes the enable's answer with it, so both fields read "no answer".
        QTest::newRow("link dropped at the restart")
            << QStringList{"--hang-up", "1004"} << QStringList{} << "failed"
            << "no answer"
            << "no answer" << 2 << QStringList{restartText, disabledText};
        QTest::newRow("enable unanswered")
            << QStringList{"--no-reply", "1002"} << QStringList{} << "failed"
            << "done"
            << "no answer" << 2 << QStringList{disabledText};
        // After a refused write no restart is asked for, hence the empty field. The device was
        // disabled by then, so the enable is still due and its missing answer is told next to the
        // write's failure.
        QTest::newRow("refused write, enable unanswered")
            << QStringList{"--fail-write", "APN", "--no-reply", "1002"} << QStringList{} << "failed"
            << ""
            << "no answer" << 2 << QStringList{"Set fail!", disabledText};
        // The read-back was asked for, but without a confirmed restart it must not happen; the
        // count of connections below shows that.
        QTest::newRow("unconfirmed restart: no read-back")
            << QStringList{"--refuse", "1004"} << QStringList{"--verify", "5"} << "failed"
            << "refused"
            << "done" << 2 << QStringList{restartText};
        // Here "changed" tells what an apply would do: the journal must hold no disable, no
        // restart and no written key.
        QTest::newRow("check: nothing disabled, nothing restarted")
            << QStringList{} << QStringList{"--check"} << "changed"
            << ""
            << "" << 0 << QStringList{};
    }

    void restartAndEnableAreReportedAsAnswered()
    {
        QFETCH(QStringList, faults);
        QFETCH(QStringList, extra);
        QFETCH(QString, status);
        QFETCH(QString, restart);
        QFETCH(QString, enable);
        QFETCH(int, exitCode);
        QFETCH(QStringList, told);

        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(faults), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const CliRun run = apply(QStringList{"--profile", profile_, "--device", device} + extra);
        QCOMPARE(run.exitCode, exitCode);
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), status);
        QCOMPARE(answerOf(report, "restart"), restart);
        QCOMPARE(answerOf(report, "enable"), enable);
        for (const QString& text : told)
            QVERIFY2(message(report).contains(text), qPrintable(message(report)));
        if (told.isEmpty())
            QVERIFY(report.value("error").isNull());

        const QList<JournalLine> journal = settledJournal(terminal);
        // An empty field means the command was never sent. Any other answer, "no answer" included,
        // stands for exactly one request, so a restart is not repeated when the device stays
        // silent.
        QCOMPARE(requestsOf(journal, 1004).size(), restart.isEmpty() ? 0 : 1);
        // The enable's answer is held against the disable, 1003: a device that was disabled must
        // have an answer for its enable, and one that was not must have none.
        QCOMPARE(requestsOf(journal, 1003).size(), enable.isEmpty() ? 0 : 1);
        // A refused write is in the journal as a request too. Taking the reported failed keys out
        // leaves those the device acknowledged, and their order has to match the report as well.
        QStringList acknowledged = writtenKeys(journal);
        for (const QString& refused : stringList(report.value("failed_keys")))
            acknowledged.removeAll(refused);
        QCOMPARE(stringList(report.value("written_keys")), acknowledged);
        // Only a device that restarted as asked is read back.
        QCOMPARE(countEvent(journal, "connect"),
                 extra.contains("--verify") && restart == "done" ? 2 : 1);
        // No row gets as far as a read-back, so the field is null throughout.
        QVERIFY(report.value("verified").isNull());
    }

    // Two devices on one serial line are two lines of the report, told apart
    // by their numbers, in the summary as well: the one that answers is
    // written, the other is unreachable.
    void twoNumbersOnOneLineAreTwoDevices()
    {
        TerminalRig terminal;
        // The simulated device answers as number 1 only. Requests for number 2 reach it over the
        // same line and are noted in its journal as ignored.
        QVERIFY2(terminal.startSerial({"--device-number", "1"}), qPrintable(terminal.error()));
        const QString line = terminal.serialPath();
        // Each %1 is replaced by the same path, so the two rows differ in their number alone.
        const QString inventory = writeFile(
            "line.csv",
            QStringLiteral("device,device_number,name\n%1,1,\n%1,2,\n").arg(line).toUtf8());

        const CliRun run = apply({"--profile", profile_, "--inventory", inventory});
        // One device was written and one could not be reached, and the unreachable one decides the
        // exit code.
        QCOMPARE(run.exitCode, 4);
        // Both reports carry the same device path, so a lookup by device could not tell them
        // apart; the number serves as the key. A report without a number is filed under -1 and
        // cannot pass for 1 or 2.
        QHash<int, QJsonObject> byNumber;
        for (const QByteArray& text : run.out.split('\n'))
            if (text.startsWith('{')) {
                const QJsonObject report = QJsonDocument::fromJson(text).object();
                QCOMPARE(report.value("device").toString(), line);
                byNumber.insert(report.value("device_number").toInt(-1), report);
            }
        QCOMPARE(byNumber.size(), 2);
        QCOMPARE(byNumber.value(1).value("status").toString(), QString("changed"));
        QCOMPARE(byNumber.value(2).value("status").toString(), QString("unreachable"));
        const QList<JournalLine> journal = settledJournal(terminal);
        QCOMPARE(stringList(byNumber.value(1).value("written_keys")), writtenKeys(journal));
        // Shows that number 2 was really asked for on the line and not given up unasked.
        QVERIFY(countEvent(journal, "ignored") > 0);
        QVERIFY2(run.err.contains(QStringLiteral("  %1 device 2: unreachable").arg(line).toUtf8()),
                 run.err.constData());
        // Each number has a history of its own.
        QVERIFY(byNumber.value(1).value("history").isString());
        // Nothing was read from the unreachable device, so there are no before-values to keep.
        QVERIFY(byNumber.value(2).value("history").isNull());
    }

    // The before-values are on disk before the first write, or nothing is
    // written: a history that cannot be kept fails the device with only its
    // reads sent, and leaves no empty journal behind; --no-history goes on.
    void noWriteWithoutItsHistory_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("noHistory");
        QTest::addColumn<QString>("status");

        QTest::newRow("history kept") << "" << false << "changed";
        // The history path names an existing ordinary file, so no folder can be made there.
        QTest::newRow("history folder is a file") << "file" << false << "failed";
        QTest::newRow("disk full") << "full" << false << "failed";
        // The same unusable path does no harm once no history is asked for.
        QTest::newRow("--no-history") << "file" << true << "changed";
    }

    void noWriteWithoutItsHistory()
    {
        QFETCH(QString, trouble);
        QFETCH(bool, noHistory);
        QFETCH(QString, status);

        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        QTemporaryDir own;
        QString history = own.filePath("history");
        if (trouble == "file")
            history = writeFile("not-a-folder", "x");

        // Started directly and not through runCli(), because the limit on file size has to be set
        // in the child alone.
        test_support::SpawnedProgram process;
        process.setEnvironment(environment(history));
        if (trouble == "full")
            // A full disk, even for root: the first line of the journal
            // cannot be written.
            process.setChildSetup([] {
                // Going over the limit raises this signal, which by default ends the program.
                // Ignored, it lets the write fail with an error the program can report. An ignored
                // signal stays ignored when the program is started.
                std::signal(SIGXFSZ, SIG_IGN);
                // No file may grow beyond 100 bytes, as soft and as hard limit.
                rlimit limit{100, 100};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        QStringList arguments{"apply", "--json", "--profile", profile_, "--device", device};
        if (noHistory)
            arguments << "--no-history";
        QVERIFY(process.start(QStringLiteral(QUILLON_CLI_PATH), arguments));
        QVERIFY(process.waitForFinished(60000));
        // Filled by hand so that reports() can read the output as it does for the other tests.
        CliRun run;
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();

        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), status);
        const QList<JournalLine> journal = settledJournal(terminal);
        if (status == "failed") {
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(message(report).startsWith("history not kept: "), qPrintable(message(report)));
            // The message has to name the path, so the user can tell which folder or file is the
            // trouble.
            QVERIFY2(message(report).contains(history), qPrintable(message(report)));
            QVERIFY(stringList(report.value("written_keys")).isEmpty());
            QVERIFY(report.value("history").isNull());
            QVERIFY(report.value("restart").isNull());
            QVERIFY(report.value("enable").isNull());
            // Lists what may occur and refuses the rest: a write, a disable, an enable or a
            // restart in the journal would fail here, even if the report kept silent about it.
            for (const QString& step : steps(journal))
                QVERIFY2(step == "connect" || step == "disconnect" || step == "1" || step == "2" ||
                             step.startsWith("11 "),
                         qPrintable(step));
        } else {
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(stringList(report.value("written_keys")), writtenKeys(journal));
            // Without this, a run that wrote nothing and reported nothing would pass the
            // comparison above.
            QVERIFY(!writtenKeys(journal).isEmpty());
        }
        if (noHistory)
            QVERIFY(report.value("history").isNull());
        if (trouble.isEmpty()) {
            const QString file = report.value("history").toString();
            // The slash ties the file to this folder; a sibling whose name merely begins the same
            // would not do.
            QVERIFY2(file.startsWith(history + "/") && QFileInfo(file).isFile(), qPrintable(file));
        }
        // The file whose first line could not be written has to be gone again, or it would later
        // look like a history entry.
        if (trouble == "full")
            QCOMPARE(filesUnder(history), QStringList{});
        // Holds for each row, failed or not, and for both streams.
        QVERIFY(!(run.out + run.err).contains(Password.toUtf8()));
    }

    // restore --no-history puts the entry back without making a new one.
    void restoreWithoutHistoryMakesNoEntry()
    {
        TerminalRig terminal;
        // The device starts with an access point other than the profile's "cmnet", so the apply
        // changes it and the restore has a value to put back.
        QVERIFY2(terminal.startTcp({"--set", "APN=old.apn"}), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        QTemporaryDir own;
        const QString history = own.filePath("history");
        QCOMPARE(apply({"--profile", profile_, "--device", device}, {}, history).exitCode, 0);
        // Marks where the first run ends. The journal goes on growing, and mid(before) below
        // leaves only what the restore sent.
        const qsizetype before = settledJournal(terminal).size();

        const CliRun restore = runCli({"restore", "--json", "--device", device, "--no-history"}, {},
                                      environment(history));
        QCOMPARE(restore.exitCode, 0);
        const QJsonObject report = restore.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("changed"));
        QVERIFY(report.value("history").isNull());
        QVERIFY(writtenKeys(settledJournal(terminal).mid(before)).contains("APN"));
        const CliRun listed = runCli({"history", device, "--json"}, {}, environment(history));
        // The one entry is the apply's; a second would mean the restore had recorded itself.
        QCOMPARE(QJsonDocument::fromJson(listed.out).array().size(), 1);
    }

    // An inventory in JSON says "empty" where a CSV cannot: a key given as
    // "" is written empty, a key left out takes the profile's value.
    void jsonInventoryWritesAnEmptyValue()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const QString inventory =
            writeFile("fleet.json",
                      QStringLiteral(R"([{"device": "%1", "name": "pump", "ModemUserName": ""}])")
                          .arg(device)
                          .toUtf8());
        const CliRun run = apply({"--profile", profile_, "--inventory", inventory});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.reports().value(device).value("name").toString(), QString("pump"));
        const QStringList seen = steps(settledJournal(terminal));
        // A key that already holds the wanted value needs no write, so the test does not ask for
        // one. It checks that the profile's "tech" was not sent and that the key was read; the APN
        // write shows that the rest of the profile did go out.
        QVERIFY(!seen.contains("12 ModemUserName=tech"));
        QVERIFY(seen.contains("12 APN=cmnet"));
        QVERIFY(seen.contains("11 ModemUserName"));

        // The CSV's empty cell keeps its meaning: the profile's value.
        TerminalRig other;
        QVERIFY2(other.startTcp(), qPrintable(other.error()));
        // The row ends with a comma, so the ModemUserName cell is there but empty.
        const QString csv = writeFile(
            "fleet.csv",
            QStringLiteral("device,ModemUserName\n%1,\n").arg(loopback(other.port())).toUtf8());
        QCOMPARE(apply({"--profile", profile_, "--inventory", csv}).exitCode, 0);
        QVERIFY(steps(settledJournal(other)).contains("12 ModemUserName=tech"));
    }

    void jsonInventoryRefusesWhatItCannotTake_data()
    {
        // Entries are counted from 1 in the messages, and a duplicate names both places. The table
        // holds parts of the message, not whole lines.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("told");

        QTest::newRow("not an array") << QByteArray("[1") << "not JSON";
        QTest::newRow("entry not an object") << QByteArray("[1]") << "entry 1: must be an object";
        QTest::newRow("no device")
            << QByteArray(R"([{"name": "x"}])") << "entry 1: \"device\" must be a text";
        QTest::newRow("number out of range")
            << QByteArray(R"([{"device": "127.0.0.1:1", "device_number": 70000}])")
            << "entry 1: \"device_number\" must be a number from 0 to 65535";
        QTest::newRow("unknown key") << QByteArray(R"([{"device": "127.0.0.1:1", "Colour": ""}])")
                                     << "entry 1: unknown key 'Colour'";
        // Neither entry gives a device number, so nothing tells the two apart. Two entries for one
        // device with different numbers are accepted, as the serial line test shows.
        QTest::newRow("listed twice")
            << QByteArray(R"([{"device": "127.0.0.1:1"}, {"device": "127.0.0.1:1"}])")
            << "entry 2: device 127.0.0.1:1 is listed twice (first as entry 1)";
        // The empty text takes the place of the profile's valid dial number and then has to pass
        // the same check as a value from the profile.
        QTest::newRow("a value that fails a check")
            << QByteArray(R"([{"device": "127.0.0.1:1", "ModemDialNumber": ""}])")
            << "DialNumber can not be null";
    }

    void jsonInventoryRefusesWhatItCannotTake()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, told);
        // The "-" makes the program read the inventory from its standard input. No simulated
        // device is started, because the refusal has to come from the inventory itself.
        const CliRun run = apply({"--profile", profile_, "--inventory", "-"}, json);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(told.toUtf8()), run.err.constData());
        // Not one report line may be printed, not even for entries that are correct.
        QVERIFY(run.out.isEmpty());
    }

    // A second stop request cuts the batch in hand short: its device is
    // enabled again and closed, every device gets its line, and the run ends
    // within its bound. A device whose enable is not answered in that bound
    // is reported as stopped while in progress.
    void secondStopEnablesAndReportsEveryDevice_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("enable");

        // Writes are never answered, which holds the run at its first write long enough for both
        // stop requests to arrive.
        QTest::newRow("enable answered")
            << QStringList{"--no-reply", "12"} << "Stopped: the batch was cut short."
            << "done";
        // The enable goes unanswered as well, so the device cannot be finished properly and the
        // run has to give up on it when its time is over.
        QTest::newRow("enable unanswered within the bound")
            << QStringList{"--no-reply", "12", "--no-reply", "1002", "--no-reply", "1014"}
            << "stopped while in progress"
            << "no answer";
    }

    void secondStopEnablesAndReportsEveryDevice()
    {
        QFETCH(QStringList, faults);
        QFETCH(QString, told);
        QFETCH(QString, enable);

        // The first device keeps the run busy; the other two answer normally and serve to show
        // that the stop left them alone.
        TerminalRig slow;
        TerminalRig second;
        TerminalRig third;
        QVERIFY2(slow.startTcp(faults), qPrintable(slow.error()));
        QVERIFY2(second.startTcp(), qPrintable(second.error()));
        QVERIFY2(third.startTcp(), qPrintable(third.error()));
        const QStringList devices{loopback(slow.port()), loopback(second.port()),
                                  loopback(third.port())};
        const QString inventory =
            writeFile("stop.csv", ("device\n" + devices.join('\n') + '\n').toUtf8());
        test_support::SpawnedProgram process;
        process.setEnvironment(environment());
        // With one job the devices are taken one after another, so the second and third are still
        // waiting when the stop arrives.
        QVERIFY(process.start(
            QStringLiteral(QUILLON_CLI_PATH),
            {"apply", "--json", "--jobs", "1", "--profile", profile_, "--inventory", inventory}));
        // A write in the journal means the device is already disabled. A stop sent sooner could
        // find nothing to enable again, and the test would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!requestsOf(slow.journal(), 12).isEmpty(), 20000);
        process.terminate();
        // The second request once the first has been taken.
        QByteArray err;
        // The macro evaluates its condition again and again, and each read takes away what has
        // arrived. Adding the pieces up finds "stopping:" even when it comes in two parts. Two
        // requests sent without this wait could be taken as one.
        QTRY_VERIFY_WITH_TIMEOUT((err += process.readAllStandardError()).contains("stopping:"),
                                 5000);
        process.terminate();
        // This is the bound on the run: an enable nobody answers must not keep the program alive
        // longer.
        QVERIFY(process.waitForFinished(20000));
        QVERIFY(process.normalExit());
        QCOMPARE(process.exitCode(), 2);

        CliRun run;
        run.out = process.readAllStandardOutput();
        const auto reports = run.reports();
        QCOMPARE(reports.size(), 3);
        const QJsonObject cut = reports.value(devices.at(0));
        QCOMPARE(cut.value("status").toString(), QString("failed"));
        QVERIFY2(message(cut).contains(told), qPrintable(message(cut)));
        // The first row gets "done" although the device's writes were never answered: the enable
        // does not depend on them.
        QCOMPARE(answerOf(cut, "enable"), enable);
        // Devices whose turn never came still get a line, with a message of their own, so the
        // report accounts for all three.
        for (const QString& untouched : devices.mid(1))
            QCOMPARE(message(reports.value(untouched)),
                     QString("not contacted: the run was stopped"));
        QCOMPARE(countEvent(second.journal(), "connect"), 0);
        // The enable went out after the batch was cut short.
        const QStringList seen = steps(slow.journal());
        // The journal shows the request itself, so it has to be there even in the row where no
        // answer came back.
        QVERIFY2(seen.contains("1002"), qPrintable(seen.join(' ')));
        // A device whose writes were cut short must not be restarted.
        QVERIFY(!seen.contains("1004"));
    }

    // A write that got no answer, found in place by the read that follows
    // it, is confirmed, not acknowledged: the line keeps the two apart.
    void unansweredWriteFoundInPlaceIsConfirmed()
    {
        // The device holds everything the profile gives but its APN (the
        // password from a file: never on a command line).
        QByteArray held;
        // Leaves APN as the only difference, so exactly one write is due. The '=' in the
        // comparison keeps a key that merely begins with APN from being dropped.
        for (const QString& option : ProfileOptions)
            if (!option.startsWith("APN="))
                held += option.toUtf8() + '\n';
        TerminalRig terminal;
        // The device takes each write and stores its value but never answers it, so only a later
        // read can show that it arrived.
        QVERIFY2(terminal.startTcp({"--no-reply", "12", "--set-file", writeFile("held", held)}),
                 qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const CliRun run = apply({"--profile", profile_, "--device", device});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("changed"));
        // Empty because no write was acknowledged, although the value is in place and the status
        // is "changed".
        QCOMPARE(stringList(report.value("written_keys")), QStringList{});
        QCOMPARE(stringList(report.value("confirmed_keys")), QStringList{"APN"});
        const QStringList seen = steps(settledJournal(terminal));
        // The write is not sent again, since the read already found its value.
        QCOMPARE(seen.count("12 APN=cmnet"), 1);
        // One read for the value before the write, and one after it to settle the missing answer.
        QCOMPARE(seen.count("11 APN"), 2);
    }
};

QTEST_GUILESS_MAIN(CliResultsTest)
#include "tst_cli_results.moc"
