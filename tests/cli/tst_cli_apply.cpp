// SPDX-License-Identifier: GPL-3.0-or-later
// Whole runs of quillon-cli against simulated terminals on loopback: the
// sequence each device sees, what is left alone, check mode, faults,
// unreachable devices, verification, bad input, and where secrets must not go.

#include "CliRun.h"
#include "DeviceRig.h"
#include "expected_options.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Runs the real quillon-cli as a child process against simulated terminals and judges it from both
// ends: exit status, report and messages on one side, the journal of requests the terminal
// received on the other. A test starts a TerminalRig or takes a RefusingPort, turns its port into
// a device name, runs apply or read, and compares the report with the journal. The profile and the
// option list below describe the same settings, one as input and one as the expected writes, so
// they must change together. The tests share one temporary directory, while each starts its own
// terminals.
const QString Password = QStringLiteral("Sim-Secret-42");

// Built from Password during static initialisation, which follows the order of definition within a
// source file, so Password has to stay above this and the option list.
const QByteArray ProfileIni = quillon::testing::sampleServerProfile(
    "cmnet", Password.toUtf8(), "locatIP=192.168.1.201\nPort=4370\n");

// What "&Set" sends for that page, in its order.
const QStringList ProfileOptions = quillon::testing::modemHeadOptions("cmnet", Password, "*99#") +
                                   quillon::testing::sampleServerOptions();

// Cuts at the first equals sign, so "APN=cmnet" gives "APN" and a value that holds further equals
// signs does no harm.
QStringList keysOf(const QStringList& options)
{
    QStringList keys;
    for (const QString& option : options)
        keys << option.section('=', 0, 0);
    return keys;
}

// The journal of an apply to a device that held none of the values (secret
// values masked by the journal): the "~OS" probe and one read per key, then
// what "&Set" sends from the disable on, its writes in its order, without
// reading any key a second time.
QStringList applySteps(const QStringList& options)
{
    // For the 16 profile options this makes 42 steps: 3 to open and probe, 16 reads, the disable,
    // 16 writes, the restart and 5 to enable and close.
    QStringList steps = {"connect", "1", "11 ~OS"};
    for (const QString& option : options)
        steps << "11 " + option.section('=', 0, 0);
    steps << "1003";
    for (const QString& option : options)
        steps << "12 " + journalledOption(option);
    return steps << "1004" << quillon::testing::EnableAndCloseSteps;
}

// Reads, connects and closes are allowed; a write (12), a disable (1003) or a restart (1004) is
// not. The journal of a rig goes on growing across runs, so callers that look at a later run pass
// just the part after the earlier one.
bool changesNothing(const QList<JournalLine>& journal)
{
    return requestsOf(journal, 12).isEmpty() && requestsOf(journal, 1003).isEmpty() &&
           requestsOf(journal, 1004).isEmpty();
}

} // namespace

// Qt Test calls initTestCase once before the other slots, and all of them use the same object.
// Files in the shared directory therefore carry a different name per test, except where the rows
// of one test overwrite the same file.
class CliApplyTest : public QObject
{
    Q_OBJECT

  private:
    // Removed with its content when the test object goes, so nothing written by a test or by the
    // program's configuration outlives the run.
    QTemporaryDir dir_;
    QString profile_;

    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(dir_.filePath(name));
        // QVERIFY cannot be used here, as it returns without a value and this method has to return
        // a path. Ending the whole test program is the way out, since no test could go on without
        // its file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(content);
        // The file object is closed as the method returns, so the content is flushed before a
        // child process gets the path.
        return file.fileName();
    }

    // Passwords are opened with a key under this test's own configuration.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All runs that use this environment share one configuration directory, so a later run
        // works with the same key as an earlier one.
        environment.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        return environment;
    }

    // Runs with --json, so that reports() finds one object per device on standard output; a test
    // of the text output has to call runCli itself. A run that fails to start or exceeds the time
    // limit comes back with exit code -1 and no output, so the exit code is the first thing to
    // compare.
    CliRun apply(const QStringList& arguments, const QByteArray& input = QByteArray())
    {
        return runCli(QStringList{"apply", "--json"} + arguments, input, environment());
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        profile_ = writeFile("profile.ini", ProfileIni);
    }

    // The first run writes what "&Set" writes, each key read once; the second
    // finds every value in place and leaves the device alone.
    void appliesAsSetDoesThenLeavesTheDeviceAlone()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());

        const CliRun first = apply({"--profile", profile_, "--device", device});
        QCOMPARE(first.exitCode, 0);
        const QJsonObject report = first.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("changed"));
        QCOMPARE(stringList(report.value("changed_keys")), keysOf(ProfileOptions));
        QVERIFY(stringList(report.value("failed_keys")).isEmpty());
        // A key that is absent gives an undefined value, for which isNull() is false: the report
        // has to carry "error" and set it to null.
        QVERIFY(report.value("error").isNull());
        QCOMPARE(steps(settledJournal(terminal)), applySteps(ProfileOptions));

        // Marks where the second run begins in the journal. Without the cut, the 16 writes of the
        // first run would make changesNothing fail.
        const qsizetype before = terminal.journal().size();
        const CliRun second = apply({"--profile", profile_, "--device", device});
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.reports().value(device).value("status").toString(), QString("ok"));
        QVERIFY(changesNothing(terminal.journal().mid(before)));
        // Covers standard error too, where messages and the summary go, and the second run, which
        // has read the password back from the device to compare it.
        QVERIFY(!(first.out + first.err + second.out + second.err).contains(Password.toUtf8()));
    }

    void checkWithDiffWritesNothing()
    {
        TerminalRig terminal;
        // Gives the device an APN that differs from the profile's, so that the diff has a real
        // "before" to show.
        QVERIFY2(terminal.startTcp({"--set", "APN=old"}), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());

        const CliRun run = apply({"--profile", profile_, "--device", device, "--check", "--diff"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject report = run.reports().value(device);
        // A check reports "changed" for what it would write and still ends with 0; the journal is
        // what proves that nothing was written.
        QCOMPARE(report.value("status").toString(), QString("changed"));
        const QJsonObject diff = report.value("diff").toObject();
        QCOMPARE(diff.value("APN").toObject().value("before").toString(), QString("old"));
        QCOMPARE(diff.value("APN").toObject().value("after").toString(), QString("cmnet"));
        const QJsonObject password = diff.value("ModemPassword").toObject();
        // Both sides are masked, although this device was given no password: the diff does not
        // reveal whether one was set.
        QCOMPARE(password.value("before").toString(), QString("(hidden)"));
        QCOMPARE(password.value("after").toString(), QString("(hidden)"));
        // Hidden keys go scrambled on the wire but are no secrets: they show.
        QCOMPARE(diff.value("~MODEM").toObject().value("after").toString(), QString("2"));
        QCOMPARE(diff.value("~AuthServer").toObject().value("after").toString(), QString("1"));
        QVERIFY(changesNothing(terminal.journal()));
        QVERIFY(!(run.out + run.err).contains(Password.toUtf8()));
    }

    // A refused write: no restart, the device enabled again, the key named.
    void refusedWriteFailsWithoutRestart()
    {
        TerminalRig terminal;
        // Makes the terminal refuse writes to this one key and accept the rest, so a single name
        // is expected in failed_keys.
        QVERIFY2(terminal.startTcp({"--fail-write", "APN"}), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());

        const CliRun run = apply({"--profile", profile_, "--device", device});
        QCOMPARE(run.exitCode, 2);
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("failed"));
        QCOMPARE(stringList(report.value("failed_keys")), QStringList{"APN"});
        QCOMPARE(report.value("error").toObject().value("status").toString(), QString("failed"));
        QVERIFY(
            report.value("error").toObject().value("message").toString().startsWith("Set fail!"));

        const QStringList seen = steps(settledJournal(terminal));
        QVERIFY(!seen.contains("1004"));
        // The last five steps enable the device and close the link. A failure that skipped them
        // would leave the terminal disabled after the run.
        QCOMPARE(seen.mid(seen.size() - 5), quillon::testing::EnableAndCloseSteps);
        // The batch's one retry of the refused entry.
        QCOMPARE(seen.count("12 APN=cmnet"), 2);
    }

    // Every outcome in one inventory, each with its own status, and the exit
    // status that sums them; an unreachable device costs no more than the
    // connect bound.
    void inventoryReportsEveryDevice()
    {
        TerminalRig good;
        TerminalRig refusing;
        QVERIFY2(good.startTcp(), qPrintable(good.error()));
        // Refuses a key other than ModemUserName, since the test looks for the ModemUserName write
        // in this terminal's journal further down.
        QVERIFY2(refusing.startTcp({"--fail-write", "RedialCount"}), qPrintable(refusing.error()));
        RefusingPort nobody;
        // The empty ModemUserName cells of the second and third rows mean "no override", not
        // "write an empty value"; the second device therefore gets "tech" from the profile.
        const QString inventory =
            writeFile("fleet.csv", QStringLiteral("device,name,ModemUserName\n"
                                                  "%1,good,alice\n%2,refusing,\n%3,absent,\n")
                                       .arg(loopback(good.port()), loopback(refusing.port()),
                                            loopback(nobody.port()))
                                       .toUtf8());
        const QString report = dir_.filePath("report.jsonl");

        const CliRun run = apply(
            {"--profile", profile_, "--inventory", inventory, "--jobs", "3", "--report", report});
        // The outcomes add up like bits: 2 for the device that failed plus 4 for the one that was
        // unreachable, while the changed one adds 0.
        QCOMPARE(run.exitCode, 6);
        const auto reports = run.reports();
        // reports() files its lines by device name, so two lines for one device would collapse
        // into one. The newline count on the report file below does notice such a duplicate.
        QCOMPARE(reports.size(), 3);
        QCOMPARE(reports.value(loopback(good.port())).value("status").toString(),
                 QString("changed"));
        QCOMPARE(reports.value(loopback(good.port())).value("name").toString(), QString("good"));
        QCOMPARE(reports.value(loopback(refusing.port())).value("status").toString(),
                 QString("failed"));
        const QJsonObject absent = reports.value(loopback(nobody.port()));
        QCOMPARE(absent.value("status").toString(), QString("unreachable"));
        QCOMPARE(absent.value("error").toObject().value("message").toString(),
                 QString("can not connect with device: connection refused"));
        QVERIFY(absent.value("duration_ms").toInt() < 5000);

        // The row's override reached its device; the others got the profile's.
        QVERIFY(steps(good.journal()).contains("12 ModemUserName=alice"));
        QVERIFY(steps(refusing.journal()).contains("12 ModemUserName=tech"));

        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 3);
        QVERIFY(run.err.contains("3 devices: 0 ok, 1 changed, 1 failed, 1 unreachable"));
    }

    void verifyReadsTheValuesBackAfterTheRestart()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const CliRun run = apply({"--profile", profile_, "--device", device, "--verify", "20"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("changed"));
        QCOMPARE(report.value("verified").toBool(), true);
        // One connect for the writing session and a second for the read-back. With a single
        // connect, "verified" would rest on values taken before the restart.
        QCOMPARE(countEvent(settledJournal(terminal), "connect"), 2);
    }

    // A device on a serial line, named by its path: the library opens the
    // path itself, so no COMMPRO_COMn variable is made for it.
    void appliesAndReadsOverASerialLineByItsPath()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startSerial(), qPrintable(terminal.error()));
        // The part after the colon is the line speed, given in the same argument as the path; the
        // report uses the whole text as the device name.
        const QString device = terminal.serialPath() + ":115200";
        QProcessEnvironment withoutComVariables = environment();
        // keys() returns a separate list, so removing variables inside the loop does not disturb
        // the iteration.
        for (const QString& name : withoutComVariables.keys())
            if (name.startsWith("COMMPRO_COM"))
                withoutComVariables.remove(name);

        const CliRun run = runCli({"apply", "--json", "--profile", profile_, "--device", device},
                                  {}, withoutComVariables);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.reports().value(device).value("status").toString(), QString("changed"));
        const CliRun read = runCli({"read", device}, {}, withoutComVariables);
        QCOMPARE(read.exitCode, 0);
        // The line feed on either side ties the match to a whole line, so a longer key ending in
        // "APN" or a longer value would not pass.
        QVERIFY2(read.out.contains("\nAPN=cmnet\n"), read.out.constData());
        // Counted after the read as well, so it shows both that apply wrote each option once,
        // without a retry, and that read wrote nothing.
        QCOMPARE(requestsOf(settledJournal(terminal), 12).size(), ProfileOptions.size());
    }

    // The password reaches the device from standard input; it appears in no
    // output, and read shows it only when asked.
    void jsonProfileOnStandardInput()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        // The raw literals stand next to each other and are joined by the compiler before the
        // password is added. Numbers and strings are mixed on purpose: 2 and "5" must both be
        // accepted as values.
        const QByteArray json =
            R"({"~MODEM":2,"APN":"web","RedialTimeInterval":"5","RedialCount":2,)"
            R"("ModemDialNumber":"*99#","ModemPassword":")" +
            Password.toUtf8() + R"("})";
        // Here "-" names standard input as the source of the profile, which keeps the password off
        // the command line. Asking for --diff as well makes the run print old and new values, the
        // place where a secret would most easily slip out.
        const CliRun run = apply({"--profile", "-", "--device", device, "--diff"}, json);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!(run.out + run.err).contains(Password.toUtf8()));
        // Empty values (no user name, "Auth_URL=" with the server off) are on
        // a device that has no such option, as the batch judges them: the
        // second run leaves the device alone.
        const CliRun again = apply({"--profile", "-", "--device", device}, json);
        QCOMPARE(again.reports().value(device).value("status").toString(), QString("ok"));

        const CliRun hidden = runCli({"read", device}, {}, environment());
        QCOMPARE(hidden.exitCode, 0);
        QVERIFY(hidden.out.contains("APN=web\n"));
        QVERIFY(hidden.out.contains("ModemPassword=(hidden)\n"));
        QVERIFY(hidden.out.contains("~MODEM=2\n"));
        QVERIFY(!hidden.out.contains(Password.toUtf8()));

        const CliRun shown =
            runCli({"read", device, "--json", "--show-secrets"}, {}, environment());
        QCOMPARE(shown.exitCode, 0);
        const QJsonObject values = QJsonDocument::fromJson(shown.out).object();
        QCOMPARE(values.value("ModemPassword").toString(), Password);
        // Values come back as JSON strings even where the profile gave a number: 2 went in, "2"
        // comes out.
        QCOMPARE(values.value("~MODEM").toString(), QString("2"));
        // The profile names 6 keys but read lists 17, so the listing does not depend on what a
        // profile mentioned.
        QCOMPARE(values.size(), 17);
    }

    // --merge: the keys the profile leaves out keep the device's values, only
    // what differs is written, and a second run writes nothing. Without it
    // the same profile resets the left-out keys to the page's values.
    void mergeLeavesWhatTheProfileDoesNotName()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        // Puts the full profile on the device first; the user name, password and server address
        // checked below come from this run.
        QCOMPARE(apply({"--profile", profile_, "--device", device}).exitCode, 0);

        // Too little for a plain apply, as the dial number and the redial values are missing. With
        // --merge the device's own values fill those gaps before the page checks run.
        const QByteArray apnOnly = R"({"APN":"internet"})";
        qsizetype before = settledJournal(terminal).size();
        const CliRun merged =
            apply({"--profile", "-", "--device", device, "--merge", "--diff"}, apnOnly);
        QCOMPARE(merged.exitCode, 0);
        const QJsonObject report = merged.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("changed"));
        QCOMPARE(stringList(report.value("changed_keys")), QStringList{"APN"});
        QStringList written;
        // Looks at the requests themselves, not just at the report: changed_keys could name APN
        // alone while the program still wrote the whole page.
        for (const JournalLine& line : requestsOf(settledJournal(terminal).mid(before), 12))
            written << line.option.section(QLatin1Char('='), 0, 0);
        QCOMPARE(written, QStringList{"APN"});

        const CliRun read = runCli({"read", device, "--json", "--show-secrets"}, {}, environment());
        const QJsonObject values = QJsonDocument::fromJson(read.out).object();
        QCOMPARE(values.value("APN").toString(), QString("internet"));
        QCOMPARE(values.value("ModemUserName").toString(), QString("tech"));
        QCOMPARE(values.value("ModemPassword").toString(), Password);
        QCOMPARE(values.value("AuthServerIP").toString(), QString("10.1.2.3"));

        // Taken again after the read, so the part compared next holds the second merge run alone
        // and not the APN write of the first.
        before = settledJournal(terminal).size();
        const CliRun again = apply({"--profile", "-", "--device", device, "--merge"}, apnOnly);
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.reports().value(device).value("status").toString(), QString("ok"));
        QVERIFY(changesNothing(settledJournal(terminal).mid(before)));

        // The same keys without --merge: replaced, as the window would.
        const QByteArray replacing = R"({"APN":"internet","RedialTimeInterval":"5",)"
                                     R"("RedialCount":"3","ModemDialNumber":"*99#"})";
        const CliRun replaced = apply({"--profile", "-", "--device", device, "--check"}, replacing);
        const QStringList resetKeys =
            stringList(replaced.reports().value(device).value("changed_keys"));
        // The device holds "1" and "tech" for these two keys and the profile mentions neither, so
        // they can appear as changed only because leaving a key out means resetting it.
        QVERIFY2(resetKeys.contains("~AuthServer") && resetKeys.contains("ModemUserName"),
                 qPrintable(resetKeys.join(',')));
        QVERIFY(!(merged.out + merged.err + again.out + read.err).contains(Password.toUtf8()));
    }

    // A merged profile that fails a page check fails that device only, and
    // nothing is written to it.
    void mergedProfileIsCheckedPerDevice()
    {
        TerminalRig terminal;
        // The device holds the server switch as off and no AutoUPLogTime. The profile turns the
        // switch on, which makes that key necessary, and neither side supplies it.
        QVERIFY2(terminal.startTcp({"--set", "~AuthServer=0"}), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const CliRun run = apply({"--profile", "-", "--device", device, "--merge"},
                                 R"({"~AuthServer":"1","ModemDialNumber":"*99#",)"
                                 R"("RedialTimeInterval":"5","RedialCount":"3"})");
        // Ends with 2, a failed device, and not with 1 as for bad input: whether the merged values
        // are valid is known only after this device has been read. So a link is made, yet no write
        // follows.
        QCOMPARE(run.exitCode, 2);
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("failed"));
        const QString message = report.value("error").toObject().value("message").toString();
        QVERIFY2(message.contains("AutoUPLogTime"), qPrintable(message));
        QVERIFY(changesNothing(settledJournal(terminal)));
    }

    // --wait: a device still restarting after an earlier run is taken once
    // it is back; without it the run ends unreachable as before; a device that
    // never comes back ends unreachable once the time is up.
    void waitTakesTheLinkOnceTheDeviceIsBack()
    {
        TerminalRig terminal;
        // Keeps the terminal away for 3 seconds after a restart. The run that expects to find it
        // gone has to follow the first one directly, within that time.
        QVERIFY2(terminal.startTcp({"--restart-ms", "3000"}), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        QCOMPARE(apply({"--profile", profile_, "--device", device}).exitCode, 0);
        const CliRun atOnce = apply({"--profile", profile_, "--device", device});
        QCOMPARE(atOnce.exitCode, 4);
        const CliRun waited = apply({"--profile", profile_, "--device", device, "--wait", "30"});
        QCOMPARE(waited.exitCode, 0);
        // Reports "ok" because the first run had already written the values; waiting for the link
        // does not cause a second write.
        QCOMPARE(waited.reports().value(device).value("status").toString(), QString("ok"));

        RefusingPort nobody;
        QElapsedTimer clock;
        clock.start();
        const CliRun gone =
            apply({"--profile", profile_, "--device", loopback(nobody.port()), "--wait", "1"});
        QCOMPARE(gone.exitCode, 4);
        // A lower bound: giving up on the first refusal, as happens without --wait, would finish
        // well before one second is over.
        QVERIFY(clock.elapsed() >= 1000);
        const QString message = gone.reports()
                                    .value(loopback(nobody.port()))
                                    .value("error")
                                    .toObject()
                                    .value("message")
                                    .toString();
        QVERIFY2(message.contains("tried for 1 s"), qPrintable(message));
        // The read command takes --wait too and ends with the same status when the time runs out.
        const CliRun readGone =
            runCli({"read", loopback(nobody.port()), "--wait", "1"}, {}, environment());
        QCOMPARE(readGone.exitCode, 4);
    }

    // Without --json or --report a person gets one line per device on
    // standard output, with --diff the keys beneath it, a secret only as
    // "(changed)"; the summary stays on standard error.
    void textModeShowsEachDeviceAndItsDiff()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        RefusingPort nobody;
        const QString device = loopback(terminal.port());
        const QString absent = loopback(nobody.port());
        const QString inventory =
            writeFile("text-mode.csv",
                      QStringLiteral("device,name\n%1,desk\n%2,\n").arg(device, absent).toUtf8());
        // The apply() helper adds --json, which would replace the text output under test, so this
        // one builds the command without it.
        const auto run = [&](const QStringList& arguments) {
            return runCli(QStringList{"apply", "--profile", profile_} + arguments, {},
                          environment());
        };

        // One job at a time keeps the devices in inventory order, on which the checks of the first
        // and last output lines depend.
        const CliRun check = run({"--inventory", inventory, "--check", "--diff", "--jobs", "1"});
        // The device that would change adds nothing to the exit status, so the 4 is that of the
        // unreachable one.
        QCOMPARE(check.exitCode, 4);
        QVERIFY2(!check.out.contains(Password.toUtf8()), check.out.constData());
        QVERIFY2(!check.err.contains(Password.toUtf8()), check.err.constData());
        const QStringList lines = QString::fromUtf8(check.out).split('\n', Qt::SkipEmptyParts);
        const QStringList keys = keysOf(ProfileOptions);
        // With 16 keys that is 18 lines: the line of the first device, one diff line per key, and
        // the line of the unreachable device. A device without a name gets no brackets.
        QCOMPARE(lines.size(), 2 + keys.size());
        QCOMPARE(lines.first(), device + " (desk): changed: " + keys.join(", "));
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QString& line = lines.at(i + 1);
            if (keys.at(i) == "ModemPassword")
                QCOMPARE(line, QString("  ModemPassword: (changed)"));
            else
                QVERIFY2(line.startsWith("  " + keys.at(i) + ": ") &&
                             line.endsWith(" -> " + ProfileOptions.at(i).section('=', 1)),
                         qPrintable(line));
        }
        QCOMPARE(lines.last(),
                 absent + ": unreachable: can not connect with device: connection refused");
        QVERIFY(check.err.contains("2 devices: 0 ok, 1 would change"));
        QVERIFY(changesNothing(settledJournal(terminal)));

        // Written, then found in place: the diff beneath is empty.
        QCOMPARE(run({"--device", device}).out,
                 (device + ": changed: " + keys.join(", ") + "\n").toUtf8());
        QCOMPARE(run({"--device", device, "--diff"}).out, (device + ": ok\n").toUtf8());
        // A report asked for keeps standard output as it was.
        QCOMPARE(run({"--device", device, "--report", dir_.filePath("text-mode.jsonl")}).out,
                 QByteArray());
    }

    // Each way of not reaching a device says its cause, in the report's
    // error.reason and in the message apply and read give.
    void unreachableSaysWhy_data()
    {
        QTest::addColumn<QStringList>("terminal"); // empty: a port nobody listens on
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused port") << QStringList{} << "connection refused";
        QTest::newRow("silent listener")
            << QStringList{"--no-reply", "1"} << "no answer within 1000 ms";
        // The answer would come after 3000 ms, beyond the 1000 ms the program waits, so a slow
        // device ends with the same reason as a silent one.
        QTest::newRow("slow device")
            << QStringList{"--delay-ms", "3000"} << "no answer within 1000 ms";
        // Here the terminal does answer, but with a refusal. The reason must not be mixed up with
        // a refused connection, where nothing listens on the port.
        QTest::newRow("session refused") << QStringList{"--refuse", "1"} << "session refused";
    }

    void unreachableSaysWhy()
    {
        QFETCH(QStringList, terminal);
        QFETCH(QString, reason);
        RefusingPort nobody;
        TerminalRig rig;
        if (!terminal.isEmpty())
            QVERIFY2(rig.startTcp(terminal), qPrintable(rig.error()));
        // An empty argument list selects the port where nobody listens; otherwise the rig was
        // started just above with the row's arguments.
        const QString device = loopback(terminal.isEmpty() ? nobody.port() : rig.port());
        const QString message = "can not connect with device: " + reason;

        const CliRun applied = apply({"--profile", profile_, "--device", device});
        QCOMPARE(applied.exitCode, 4);
        const QJsonObject report = applied.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("unreachable"));
        const QJsonObject error = report.value("error").toObject();
        QCOMPARE(error.value("reason").toString(), reason);
        QCOMPARE(error.value("message").toString(), message);
        // The cause is expected on standard error as well as in the JSON report, so a person who
        // reads just the messages learns it too.
        QVERIFY2(applied.err.contains(message.toUtf8()), applied.err.constData());

        const CliRun read = runCli({"read", device}, {}, environment());
        QCOMPARE(read.exitCode, 4);
        QVERIFY2(read.err.contains(message.toUtf8()), read.err.constData());
        // Without --json a failed read leaves standard output empty, so a script cannot take an
        // error text for device values.
        QCOMPARE(read.out, QByteArray());

        // With --json the failure is on standard output too, as one object.
        const CliRun readJson = runCli({"read", device, "--json"}, {}, environment());
        QCOMPARE(readJson.exitCode, 4);
        QVERIFY2(readJson.err.contains(message.toUtf8()), readJson.err.constData());
        // A single newline means that the object is printed compactly on one line, as the reports
        // of apply are.
        QCOMPARE(readJson.out.count('\n'), 1);
        const QJsonObject failure = QJsonDocument::fromJson(readJson.out).object();
        QCOMPARE(failure.value("device").toString(), device);
        // No number was given on the command line, so 1 is the default.
        QCOMPARE(failure.value("device_number").toInt(), 1);
        QCOMPARE(failure.value("status").toString(), QString("unreachable"));
        // Compares the whole object, so a field added to the error makes this fail as well as a
        // missing one.
        QCOMPARE(
            failure.value("error").toObject(),
            (QJsonObject{{"status", "unreachable"}, {"message", message}, {"reason", reason}}));
    }

    void readOfAnAbsentDeviceEndsWithFour()
    {
        RefusingPort nobody;
        const CliRun run = runCli({"read", loopback(nobody.port())}, {}, environment());
        QCOMPARE(run.exitCode, 4);
        // Checks the general part of the message alone; the exact causes are covered by
        // unreachableSaysWhy.
        QVERIFY(run.err.contains("can not connect with device"));
    }

    // Ctrl-C: the device in hand is finished and enabled again, the rest are
    // left alone and reported.
    void interruptionFinishesTheDeviceInHand()
    {
        TerminalRig first;
        TerminalRig second;
        QVERIFY2(first.startTcp(), qPrintable(first.error()));
        QVERIFY2(second.startTcp(), qPrintable(second.error()));
        const QString inventory =
            writeFile("stop.csv", QStringLiteral("device\n%1\n%2\n")
                                      .arg(loopback(first.port()), loopback(second.port()))
                                      .toUtf8());
        // Started directly, because runCli returns only after the program has ended and the stop
        // has to arrive while it is working.
        test_support::SpawnedProgram process;
        process.setEnvironment(environment());
        QVERIFY(process.start(
            QStringLiteral(QUILLON_CLI_PATH),
            {"apply", "--json", "--jobs", "1", "--profile", profile_, "--inventory", inventory}));
        // Stop once the first device is being written to.
        QTRY_VERIFY_WITH_TIMEOUT(!requestsOf(first.journal(), 12).isEmpty(), 10000);
        process.terminate();
        QVERIFY(process.waitForFinished(20000));
        // The first device ended as "changed", which adds nothing, so the 2 stands for the device
        // that was left out: a stopped run does not count as a success.
        QCOMPARE(process.exitCode(), 2);

        // Filled by hand so that reports() can parse the output, since this run did not go through
        // runCli; its exit code stays at -1 and is not used.
        CliRun run;
        run.out = process.readAllStandardOutput();
        const auto reports = run.reports();
        QCOMPARE(reports.value(loopback(first.port())).value("status").toString(),
                 QString("changed"));
        QCOMPARE(reports.value(loopback(second.port()))
                     .value("error")
                     .toObject()
                     .value("message")
                     .toString(),
                 QString("not contacted: the run was stopped"));
        QCOMPARE(countEvent(second.journal(), "connect"), 0);
        const QStringList seen = steps(settledJournal(first));
        QCOMPARE(seen.mid(seen.size() - 5), quillon::testing::EnableAndCloseSteps);
    }

    // Any value a write can put on the device comes back whole: the write,
    // a second run's compare-first, read and --verify all agree at the
    // protocol's limit and below it (one above is refused before any link).
    void valuesUpToTheLimitComeBack_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("one below the limit") << 1018;
        // The limit applies to key, equals sign and value together: "APN=" takes 4 of 1023
        // characters and leaves 1019. For "Auth_URL=", which takes 9, badInputContactsNoDevice
        // expects 1014.
        QTest::newRow("at the limit") << 1019;
        // With the 4 characters of "APN=" this makes 201, one more than 200.
        QTest::newRow("past the old 200-byte buffer") << 197;
    }

    void valuesUpToTheLimitComeBack()
    {
        QFETCH(int, length);
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const QString apn(length, 'a');
        // Built by QJsonDocument rather than as text, with the other values set to ones that pass
        // the page checks, so the length of the APN is all that varies.
        const QByteArray json = QJsonDocument(QJsonObject{{"~MODEM", 2},
                                                          {"APN", apn},
                                                          {"RedialTimeInterval", "5"},
                                                          {"RedialCount", 2},
                                                          {"ModemDialNumber", "*99#"}})
                                    .toJson();

        const CliRun first = apply({"--profile", "-", "--device", device, "--verify", "20"}, json);
        QCOMPARE(first.exitCode, 0);
        const QJsonObject report = first.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("changed"));
        // The read-back has to return the value whole; a value cut short on the way back would
        // differ from the one written and not count as verified.
        QCOMPARE(report.value("verified").toBool(), true);
        QVERIFY(stringList(report.value("written_keys")).contains("APN"));

        const qsizetype before = terminal.journal().size();
        const CliRun second = apply({"--profile", "-", "--device", device}, json);
        QCOMPARE(second.exitCode, 0);
        // Shows that the comparison before writing reads the full value too. A shortened one would
        // look different on each run, and the device would be written and restarted again and
        // again.
        QCOMPARE(second.reports().value(device).value("status").toString(), QString("ok"));
        QVERIFY(changesNothing(terminal.journal().mid(before)));

        const CliRun text = runCli({"read", device}, {}, environment());
        QCOMPARE(text.exitCode, 0);
        // The newline right after the value matters: without it, a longer value with the same
        // beginning would pass.
        QVERIFY(text.out.contains("\nAPN=" + apn.toUtf8() + "\n"));
        const CliRun asJson = runCli({"read", device, "--json"}, {}, environment());
        QCOMPARE(asJson.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(asJson.out).object().value("APN").toString(), apn);
    }

    // A link lost part-way through the batch: the report tells what the
    // batch's answers showed, and reads nothing over the lost link.
    void lostLinkReportsWhatIsKnown()
    {
        // Open, "~OS", 16 compare reads and the disable are requests 1 to 19;
        // then a write per entry, compared with what was read: the link
        // drops once the third write (APN) is answered.
        TerminalRig terminal;
        // The count is 19 requests before the first write plus 3 writes. A key added to the
        // profile adds one compare read, so this number then has to grow by one.
        QVERIFY2(terminal.startTcp({"--close-after", "22"}), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());

        const CliRun run = apply({"--profile", profile_, "--device", device});
        QCOMPARE(run.exitCode, 2);
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("failed"));
        const QStringList keys = keysOf(ProfileOptions);
        QCOMPARE(stringList(report.value("changed_keys")), keys);
        // Of the 16 keys, the 3 whose writes were answered count as written and the other 13 as
        // unknown, since a write may have reached the device without its answer coming back. None
        // is listed as failed, because the device refused nothing.
        QCOMPARE(stringList(report.value("written_keys")), keys.mid(0, 3));
        QCOMPARE(stringList(report.value("unknown_keys")), keys.mid(3));
        QCOMPARE(stringList(report.value("failed_keys")), QStringList{});
        const QString message = report.value("error").toObject().value("message").toString();
        QVERIFY2(message.startsWith("Set fail!"), qPrintable(message));
        QVERIFY2(message.contains("not known"), qPrintable(message));

        const QStringList seen = steps(settledJournal(terminal));
        // One attempt, unlike a refused write, which is tried twice: after the link has dropped
        // there is nothing to repeat it over.
        QCOMPARE(seen.count("12 APN=cmnet"), 1);
        QVERIFY(!seen.contains("1004"));
        // The journal ends with the dropped link. No enable request and no new connect may follow,
        // as the program does not reach for the device again.
        QCOMPARE(seen.mid(seen.size() - 2), (QStringList{"drop", "disconnect"}));
    }

    // A report or an output that cannot be written is no success: a message
    // on standard error and 8 added to the devices' own exit status.
    void lostOutputEndsWithEight_data()
    {
        QTest::addColumn<QStringList>("arguments"); // DEVICE stands for the terminal
        QTest::addColumn<bool>("outputToFull");
        QTest::addColumn<QStringList>("terminalArguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        // DEVICE and PROFILE are placeholders, because the port is known only once the test itself
        // has started its terminal.
        const QStringList applying = {"apply", "--profile", "PROFILE", "--device", "DEVICE"};
        // On Linux, writing to /dev/full fails with "No space left on device", which gives a full
        // disk without filling one.
        QTest::newRow("--report /dev/full")
            << applying + QStringList{"--report", "/dev/full"} << false << QStringList{} << 8
            << "cannot write the report /dev/full: No space left on device";
        QTest::newRow("--json to a full standard output")
            << applying + QStringList{"--json"} << true << QStringList{} << 8
            << "cannot write to standard output: No space left on device";
        // The refused write gives 2 and the lost output adds 8, which makes 10: neither problem
        // hides the other.
        QTest::newRow("the devices' status still counts")
            << applying + QStringList{"--json"} << true << QStringList{"--fail-write", "APN"} << 10
            << "cannot write to standard output";
        // Gives the device a value, so that the read has something to print and its output really
        // is lost.
        const QStringList holdingApn = {"--set", "APN=cmnet"};
        QTest::newRow("read --json to a full standard output")
            << QStringList{"read", "DEVICE", "--json"} << true << holdingApn << 8
            << "cannot write to standard output";
        QTest::newRow("read to a full standard output")
            << QStringList{"read", "DEVICE"} << true << holdingApn << 8
            << "cannot write to standard output";
        // Needs no device: even the help text counts as output that must arrive.
        QTest::newRow("--help to a full standard output")
            << QStringList{"--help"} << true << QStringList{} << 8
            << "cannot write to standard output";
    }

    void lostOutputEndsWithEight()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, outputToFull);
        QFETCH(QStringList, terminalArguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(terminalArguments), qPrintable(terminal.error()));
        // Replaces text inside each argument and respects case, so the "--device" and "--profile"
        // options themselves stay as they are.
        arguments.replaceInStrings("DEVICE", loopback(terminal.port()));
        arguments.replaceInStrings("PROFILE", profile_);
        test_support::SpawnedProgram process;
        process.setEnvironment(environment());
        if (outputToFull)
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
        QVERIFY(process.start(QStringLiteral(QUILLON_CLI_PATH), arguments));
        QVERIFY(process.waitForFinished(60000));
        const QByteArray err = process.readAllStandardError();
        QVERIFY(process.normalExit());
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY2(err.contains(message.toUtf8()), err.constData());
        // Exactly one message: a failure noticed at several writes, or again when the output is
        // closed, must not be reported repeatedly.
        QCOMPARE(err.count("cannot write"), 1);
    }

    // An INI profile is read once, whatever its source: standard input as
    // /dev/stdin, a pipe of the shell, a named FIFO (which never hangs).
    void profileFromAPipeOrFifo_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("/dev/stdin") << "stdin";
        QTest::newRow("process substitution") << "substitution";
        QTest::newRow("named FIFO") << "fifo";
    }

    void profileFromAPipeOrFifo()
    {
        QFETCH(QString, source);
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const QStringList rest = {"--device", device, "--check", "--json"};

        CliRun run;
        if (source == "stdin") {
            // The INI text goes in through the child's standard input, which the program then
            // opens by path like an ordinary file.
            run = apply(QStringList{"--profile", "/dev/stdin"} + rest, ProfileIni);
        } else if (source == "substitution") {
            // After -c and the script, bash takes the next argument as $0, the program, then $1,
            // the profile to cat; "${@:2}" passes on the rest. Because of exec the program takes
            // the shell's place, so the exit status is its own.
            const QStringList shell = {"-c", "exec \"$0\" apply --profile <(cat \"$1\") \"${@:2}\"",
                                       QStringLiteral(QUILLON_CLI_PATH), profile_};
            // Has to be bash, since process substitution is not part of plain sh. The limit of 20
            // seconds turns a program stuck on the pipe into a failed test.
            run = runCli(shell + rest, {}, environment(), 20000, QStringLiteral("/bin/bash"));
        } else {
            QTemporaryDir fifoDir;
            const QString fifo = fifoDir.filePath("profile.fifo");
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            test_support::SpawnedProgram process;
            process.setEnvironment(environment());
            QVERIFY(process.start(QStringLiteral(QUILLON_CLI_PATH),
                                  QStringList{"apply", "--profile", fifo} + rest));
            // Written once the program has opened it for reading (bounded).
            int fd = -1;
            for (int attempt = 0; attempt < 200 && fd < 0; ++attempt) {
                // Opening a FIFO for writing without blocking fails until a reader has it open,
                // hence the loop: 200 attempts 50 ms apart, about 10 seconds. A blocking open
                // would hang the test if the program never opened the file.
                fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd < 0)
                    QTest::qWait(50);
            }
            QVERIFY(fd >= 0);
            // The descriptor is still non-blocking, so the write does not wait for room in the
            // pipe; comparing the size makes sure that the whole profile went in. Closing it
            // afterwards gives the reader its end of file, without which it would wait for more.
            QCOMPARE(::write(fd, ProfileIni.constData(), size_t(ProfileIni.size())),
                     ssize_t(ProfileIni.size()));
            ::close(fd);
            if (!process.waitForFinished(20000))
                process.kill();
            process.waitForFinished(5000);
            // Same rule as in runCli: a program that was killed counts as -1, so the exit code
            // check below fails for it.
            run.exitCode = process.normalExit() ? process.exitCode() : -1;
            run.out = process.readAllStandardOutput();
            run.err = process.readAllStandardError();
        }
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("changed"));
        // The complete list shows that the profile was read to its end. A second attempt to open
        // or rewind the source would find a pipe already emptied.
        QCOMPARE(stringList(report.value("changed_keys")), keysOf(ProfileOptions));
    }

    // The inventory may come from standard input, but not together with the
    // profile; its cells are trimmed as INI values are.
    void inventoryFromStandardInput()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        // The APN cell has a blank before and a tab after its text, and the user name cell holds
        // blanks alone. Trimmed, the first becomes "spaced.apn" and the second counts as empty, so
        // the profile's "tech" applies.
        const QByteArray csv =
            "device,APN,ModemUserName\n" + device.toUtf8() + ", spaced.apn\t,  \n";

        const CliRun run =
            apply({"--profile", profile_, "--inventory", "-", "--check", "--diff"}, csv);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject diff = run.reports().value(device).value("diff").toObject();
        QCOMPARE(diff.value("APN").toObject().value("after").toString(), QString("spaced.apn"));
        QCOMPARE(diff.value("ModemUserName").toObject().value("after").toString(), QString("tech"));

        // Standard input is named in two ways here, by path and as "-", and the clash has to be
        // noticed all the same.
        const CliRun both = apply({"--profile", "/dev/stdin", "--inventory", "-"}, ProfileIni);
        QCOMPARE(both.exitCode, 1);
        QVERIFY2(both.err.contains("cannot both come from standard input"), both.err.constData());
        // The one connect belongs to the first run, so the rejected combination did not reach the
        // device.
        QCOMPARE(countEvent(terminal.journal(), "connect"), 1);
    }

    // Ctrl-C while the device restarts: the write and the restart stand; only
    // the read-back is left undone, and the report says just that.
    void interruptionDuringVerifyKeepsTheResult()
    {
        TerminalRig terminal;
        // The terminal stays away for 60 seconds, far longer than the test lasts, so the read-back
        // cannot happen before the stop.
        QVERIFY2(terminal.startTcp({"--restart-ms", "60000"}), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        test_support::SpawnedProgram process;
        process.setEnvironment(environment());
        QVERIFY(process.start(
            QStringLiteral(QUILLON_CLI_PATH),
            {"apply", "--json", "--profile", profile_, "--device", device, "--verify", "90"}));
        // The first disconnect ends the session that wrote the values and asked for the restart;
        // from then on just the read-back is left to do.
        QTRY_VERIFY_WITH_TIMEOUT(countEvent(terminal.journal(), "disconnect") == 1, 20000);
        QTest::qWait(300); // waiting for the device to take a link again
        process.terminate();
        // Ten seconds is much less than the restart takes, so this also proves that the stop cuts
        // the waiting short.
        QVERIFY(process.waitForFinished(10000));
        // Ends with 0, unlike a stop that leaves a device out: this device has its values, even
        // though they were not read back.
        QCOMPARE(process.exitCode(), 0);

        CliRun run;
        run.out = process.readAllStandardOutput();
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("changed"));
        // Null, neither true nor false: the values were not compared. The key has to be present,
        // as isNull() is false for a missing one.
        QVERIFY(report.value("verified").isNull());
        QCOMPARE(report.value("error").toObject().value("message").toString(),
                 QString("stopped before the read-back"));
        QVERIFY(steps(terminal.journal()).contains("1004"));
    }

    // Text from a device or an inventory cannot forge a line: read's text
    // output and the summary on standard error escape control characters.
    void controlCharactersCannotForgeALine()
    {
        TerminalRig terminal;
        // The APN carries a line feed followed by what looks like a second setting. The user name
        // carries an escape character, which a terminal window would obey, and a backslash, which
        // has to be escaped itself.
        QVERIFY2(terminal.startTcp({"--set", "APN=a\nModemPassword=forged", "--set",
                                    "ModemUserName=\x1b[2Jx\\y"}),
                 qPrintable(terminal.error()));
        const CliRun read = runCli({"read", loopback(terminal.port())}, {}, environment());
        QCOMPARE(read.exitCode, 0);
        const QList<QByteArray> lines = read.out.split('\n');
        QVERIFY2(lines.contains("APN=a\\nModemPassword=forged"), read.out.constData());
        // In the output the escape character is spelled out as \x1b and the single backslash is
        // doubled. Without the doubling, a value that really contains the text "\n" would look the
        // same as an escaped line feed.
        QVERIFY(lines.contains("ModemUserName=\\x1b[2Jx\\\\y"));
        QVERIFY(!lines.contains("ModemPassword=forged"));
        QVERIFY(!read.out.contains('\x1b'));

        RefusingPort nobody;
        // The quotes allow a CSV cell to contain a line feed, so the name's second half looks like
        // a summary line that claims success.
        const QString inventory =
            writeFile("names.csv", "device,name\n" + loopback(nobody.port()).toUtf8() +
                                       ",\"site\nquillon-cli: 1 device: 1 ok\"\n");
        const CliRun run = apply({"--profile", profile_, "--inventory", inventory});
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.contains("(site\\nquillon-cli: 1 device: 1 ok): unreachable"),
                 run.err.constData());
        QVERIFY(!run.err.contains("\nquillon-cli: 1 device"));
    }

    // Nothing that is wrong with the input may reach a device: exit 1 and a
    // message that names the problem.
    void badInputContactsNoDevice_data()
    {
        QTest::addColumn<QByteArray>("profile"); // empty: the good one
        QTest::addColumn<QByteArray>("inventoryTail");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("expected");

        // Every key once: the first of two equal keys would win.
        const QByteArray serverOff = "[Config]\n~MODEM=2\nRedialCount=3\nModemDialNumber=*99#\n";
        const QByteArray interval = "RedialTimeInterval=5\n";
        QTest::newRow("check 1: dial number blank")
            << QByteArray("[Config]\nModemDialNumber=  \nRedialTimeInterval=5\nRedialCount=3\n")
            << QByteArray() << QStringList{}
            << QStringList{"ModemDialNumber",
                           "DialNumber can not be null,you must input it,please!"};
        QTest::newRow("check 4: redial interval 61")
            << serverOff + "RedialTimeInterval=61\n"
            << QByteArray() << QStringList{}
            << QStringList{"RedialTimeInterval",
                           "RedialTimeInterval is between 1 minute and 60 minute"};
        QTest::newRow("check 8: server address missing")
            << serverOff + interval + "~AuthServer=1\nAutoUPLogTime=60\n"
            << QByteArray() << QStringList{} << QStringList{"AuthServerIP", "not Set IPaddress!"};
        QTest::newRow("check 12: url missing")
            << serverOff + interval +
                   "~AuthServer=1\nAutoUPLogTime=60\nRadioButtonAuthServerIPType=4\n"
                   "Auth_DNS=1.1.1.1\n"
            << QByteArray() << QStringList{} << QStringList{"Auth_URL", "URL  not null"};
        QTest::newRow("a row's override fails check 5")
            << QByteArray() << QByteArray(",RedialCount\n%1,3\n127.0.1.250,11\n") << QStringList{}
            << QStringList{"line 3", "RedialCount", "RedialCount is between 10 and  1 "};
        // Rows that override nothing share the profile's check.
        QTest::newRow("the profile fails: the first row is named")
            << serverOff + "RedialTimeInterval=61\n"
            << QByteArray("\n%1\n127.0.1.250\n") << QStringList{}
            << QStringList{"line 2", "RedialTimeInterval",
                           "RedialTimeInterval is between 1 minute and 60 minute"};
        QTest::newRow("a row without overrides fails after one that mends the profile")
            << serverOff + "RedialTimeInterval=61\n"
            << QByteArray(",RedialTimeInterval\n%1,5\n127.0.1.250,\n") << QStringList{}
            << QStringList{"line 3", "RedialTimeInterval",
                           "RedialTimeInterval is between 1 minute and 60 minute"};
        QTest::newRow("list position no number")
            << serverOff + interval + "ConnectMODEM=yes\n"
            << QByteArray() << QStringList{}
            << QStringList{"ConnectMODEM", "'yes' is not a valid integer value"};
        QTest::newRow("unknown profile key")
            << serverOff + interval + "Colour=red\n"
            << QByteArray() << QStringList{} << QStringList{"unknown key 'Colour'"};
        QTest::newRow("unknown inventory column")
            << QByteArray() << QByteArray(",colour\n%1,red\n") << QStringList{}
            << QStringList{"line 1 column 2", "unknown column 'colour'"};
        QTest::newRow("jobs 0") << QByteArray() << QByteArray() << QStringList{"--jobs", "0"}
                                << QStringList{"--jobs"};
        // The test body turns this "-" into the path of a file that does not exist; it does not
        // mean standard input here.
        QTest::newRow("missing profile")
            << QByteArray("-") << QByteArray() << QStringList{} << QStringList{"profile"};

        // Values the device could not take whole: refused by one rule, the
        // key and the limit or the position named.
        const QByteArray jsonBase = R"({"~MODEM":2,"RedialTimeInterval":"5","RedialCount":3,)"
                                    R"("ModemDialNumber":"*99#",)";
        // "APN=" and 1020 characters make 1024, one more than fits; valuesUpToTheLimitComeBack
        // shows that 1019 still works.
        QTest::newRow("APN one above the protocol's limit")
            << serverOff + interval + "APN=" + QByteArray(1020, 'a') + "\n"
            << QByteArray() << QStringList{} << QStringList{"APN: at most 1019 characters"};
        QTest::newRow("zero byte in a JSON value")
            << jsonBase + R"("APN":"x.apn\u0000~AuthServer=1"})" << QByteArray() << QStringList{}
            << QStringList{"APN: control character at position 6"};
        QTest::newRow("line feed in a JSON value")
            << jsonBase + R"("ModemUserName":"tech\nAPN=evil"})" << QByteArray() << QStringList{}
            << QStringList{"ModemUserName: control character at position 5"};
        QTest::newRow("escape in an INI value")
            << serverOff + interval + "APN=cm\x1bnet\n"
            << QByteArray() << QStringList{} << QStringList{"APN: control character at position 3"};
        // The length of 14 is given because the array would otherwise end at the zero byte inside
        // the quotes. It must be counted again if the text changes.
        QTest::newRow("zero byte in an inventory cell")
            << QByteArray() << QByteArray(",APN\n%1,\"x\0y\"\n", 14) << QStringList{}
            << QStringList{"line 2", "APN: control character at position 2"};
        // "Auth_URL=" takes 9 characters, so 1015 more make 1024 and break the same limit of 1023
        // as the long APN.
        QTest::newRow("over-long URL from an inventory cell")
            << QByteArray() << ",Auth_URL\n%1," + QByteArray(1015, 'u') + "\n"
            << QStringList{} << QStringList{"line 2", "Auth_URL: at most 1014 characters"};
    }

    void badInputContactsNoDevice()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArray, inventoryTail);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, expected);

        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        // A profile that begins with a brace goes in through standard input. Of the others, an
        // empty one means the good file, "-" a missing file, and all the rest is written to
        // bad.ini.
        const bool json = profile.startsWith('{'); // on standard input
        const QString profileFile = profile.isEmpty() ? profile_
                                    : profile == "-"  ? dir_.filePath("no such profile.ini")
                                    : json            ? QStringLiteral("-")
                                                      : writeFile("bad.ini", profile);
        QStringList arguments = {"--profile", profileFile};
        if (inventoryTail.isEmpty())
            arguments << "--device" << device;
        else
            arguments << "--inventory"
                      << writeFile("bad.csv",
                                   "device" +
                                       QString::fromUtf8(inventoryTail).arg(device).toUtf8());

        const CliRun run = apply(arguments + extra, json ? profile : QByteArray());
        QCOMPARE(run.exitCode, 1);
        for (const QString& text : expected)
            QVERIFY2(run.err.contains(text.toUtf8()), run.err.constData());
        // Empty even though apply() asks for JSON: bad input produces no device reports, just a
        // message on standard error.
        QVERIFY(run.out.isEmpty());
        // A terminal is running and ready for each row, so zero connects means that the program
        // did not try, not that it could not.
        QCOMPARE(countEvent(terminal.journal(), "connect"), 0);
    }
};

// Creates a QCoreApplication without a window system, so the tests also run where there is no
// display.
QTEST_GUILESS_MAIN(CliApplyTest)
#include "tst_cli_apply.moc"
