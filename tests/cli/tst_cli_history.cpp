// SPDX-License-Identifier: GPL-3.0-or-later
// The history of applies against simulated terminals on loopback: what a run
// that is cut off leaves behind, what an all-equal run leaves (nothing), the
// way back to the newest and to an older entry, a damaged history file, and
// the secrets that must never be in a history file in clear.

#include "CliRun.h"
#include "DeviceRig.h"
#include "expected_options.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace
{

// The secret that profileWith puts into each profile, so an apply that writes it leaves it as the
// after value of a history entry. OldPassword plays the other side: the simulated device starts
// with it, so it becomes the before value. Neither may turn up in clear below the history
// directory, and cleanup looks for both after each test, so keep them distinctive enough not to
// match other text by chance.
const QByteArray Password = "Sim-Secret-42";
const QByteArray OldPassword = "Old-Secret-77";

QByteArray profileWith(const QByteArray& apn)
{
    return quillon::testing::sampleServerProfile(apn, Password);
}

// What the device holds before any apply: every key of the profile differs.
const QStringList Presets = {"APN=old.apn", "ModemUserName=olduser",
                             "ModemPassword=" + QString::fromUtf8(OldPassword), "RedialCount=9",
                             "AuthServerIP=10.9.9.9"};

// Turns each preset into a pair of simulator arguments, so the first one becomes "--set" followed
// by "APN=old.apn" and the five presets give ten arguments.
QStringList presetArguments()
{
    QStringList arguments;
    for (const QString& preset : Presets)
        arguments << "--set" << preset;
    return arguments;
}

// The options written, as the journal shows them.
QStringList writes(const QList<JournalLine>& journal)
{
    QStringList options;
    // A step reads like "12 APN=first.apn", and dropping its first three characters leaves
    // "APN=first.apn". The blank in the prefix keeps a longer number that begins with 12 from
    // matching.
    for (const QString& step : steps(journal))
        if (step.startsWith("12 "))
            options << step.mid(3);
    return options;
}

// Finds the element of the entry's "values" array that carries the key. An absent key gives an
// empty object, whose "before" and "after" read as empty texts, so a comparison in the test fails
// with a clear message.
QJsonObject valueOf(const QJsonObject& entry, const QString& key)
{
    for (const QJsonValue& value : entry.value("values").toArray())
        if (value.toObject().value("key").toString() == key)
            return value.toObject();
    return {};
}

} // namespace

class CliHistoryTest : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    // The directory the child processes are given through environment(). Tests that look at the
    // files directly must use this path too, or they would look where nothing is written.
    QString historyDir() const { return dir_.filePath("history"); }

    // The file is closed when the local object goes out of scope, so its content is on disk before
    // a child process opens it. Failure ends the program, since QVERIFY returns without a value
    // and cannot be used in a function that must return one.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(content);
        return file.fileName();
    }

    // Starts from the real environment, so the child still finds what it needs to run, and
    // redirects the configuration and history locations into the temporary directory. Without
    // these two entries a test run could read or change the files of the user who starts it.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        environment.insert("QUILLON_HISTORY_DIR", historyDir());
        return environment;
    }

    CliRun cli(const QStringList& arguments)
    {
        return runCli(arguments, QByteArray(), environment());
    }

    // Reads the history through the program itself, newest entry first. A failed command gives an
    // empty array, so a test that expects entries fails on the count.
    QJsonArray history(const QString& device)
    {
        const CliRun run = cli({"history", device, "--json"});
        if (run.exitCode != 0)
            return {};
        return QJsonDocument::fromJson(run.out).array();
    }

    // Every byte under the history directory, set-aside files included.
    QByteArray everyHistoryByte() const
    {
        QByteArray bytes;
        // Hidden files and subdirectories are included so that a leftover temporary file counts as
        // well. If the directory does not exist yet the loop runs zero times and the result is
        // empty.
        QDirIterator files(historyDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }

    // This opens a link of its own, which the terminal adds to its journal. A test that counts
    // journal lines must take its starting position after the last call of this.
    QJsonObject deviceValues(const QString& device)
    {
        const CliRun run = cli({"read", device, "--json", "--show-secrets"});
        return QJsonDocument::fromJson(run.out).object();
    }

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Qt Test calls this after each test function, also after one that failed. As the directory is
    // shared, each call looks again at the files left by the tests before it.
    void cleanup()
    {
        // Secrets of this test, in clear, in no history file whatever ran.
        const QByteArray bytes = everyHistoryByte();
        QVERIFY(!bytes.contains(Password));
        QVERIFY(!bytes.contains(OldPassword));
    }

    // The link drops after the second write: the entry saved before the first
    // write holds every value the run meant to replace, and says it failed.
    void linkCutAfterTwoWritesLeavesEveryBeforeValue()
    {
        const QString profile = writeFile("cut.ini", profileWith("cmnet"));
        // How many requests the run makes up to its second write, counted on
        // a device like the one that will fail.
        int requestsToSecondWrite = 0;
        {
            // The inner scope ends this terminal before the failing one starts. It holds the same
            // presets and gets the same profile, so its request order predicts that of the real
            // run.
            TerminalRig rehearsal;
            QVERIFY2(rehearsal.startTcp(presetArguments()), qPrintable(rehearsal.error()));
            const CliRun run = cli({"apply", "--profile", profile, "--device",
                                    loopback(rehearsal.port()), "--history-keep", "5"});
            QCOMPARE(run.exitCode, 0);
            int requests = 0;
            int written = 0;
            // Counts requests up to and including the second write. Were the journal four reads
            // and then two writes, the result would be 6. The write counter moves only for command
            // 12, because the comparison in front of it is evaluated first.
            for (const JournalLine& line : settledJournal(rehearsal)) {
                if (line.event != "request")
                    continue;
                ++requests;
                if (line.command == 12 && ++written == 2)
                    break;
            }
            // Guards the number taken from the rehearsal: with fewer than two writes the loop
            // would have run to the end, and the cut would come at the wrong place.
            QCOMPARE(written, 2);
            requestsToSecondWrite = requests;
        }

        TerminalRig terminal;
        QVERIFY2(
            terminal.startTcp(presetArguments() +
                              QStringList{"--close-after", QString::number(requestsToSecondWrite)}),
            qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const CliRun run = cli({"apply", "--json", "--profile", profile, "--device", device});
        QCOMPARE(run.exitCode, 2);
        const QJsonObject report = run.reports().value(device);
        QCOMPARE(report.value("status").toString(), QString("failed"));
        // Confirms that the link was cut where intended. Only then do the checks below show that
        // the entry also holds keys the run never got to write.
        QCOMPARE(writes(settledJournal(terminal)).size(), 2);

        const QJsonArray entries = history(device);
        QCOMPARE(entries.size(), 1);
        const QJsonObject entry = entries.first().toObject();
        QCOMPARE(entry.value("entry").toInt(), 1);
        QCOMPARE(entry.value("result").toString(), QString("failed"));
        QCOMPARE(entry.value("program").toString(), QString("quillon-cli apply"));
        // The history and the report of the run must name the same keys in the same order.
        QCOMPARE(stringList(entry.value("changed_keys")), stringList(report.value("changed_keys")));
        QCOMPARE(valueOf(entry, "APN").value("before").toString(), QString("old.apn"));
        QCOMPARE(valueOf(entry, "APN").value("after").toString(), QString("cmnet"));
        QCOMPARE(valueOf(entry, "RedialCount").value("before").toString(), QString("9"));
        QCOMPARE(valueOf(entry, "AuthServerIP").value("before").toString(), QString("10.9.9.9"));
        const QJsonObject password = valueOf(entry, "ModemPassword");
        // The listing masks both sides of a password, so the changed flag is the only thing that
        // tells a reader the two values differed.
        QCOMPARE(password.value("before").toString(), QString("(hidden)"));
        QCOMPARE(password.value("after").toString(), QString("(hidden)"));
        QVERIFY(password.value("changed").toBool());

        // With no match, value(0) gives an empty QFileInfo, and the exists() check below fails
        // before the permissions are looked at.
        QFileInfo file(QDir(historyDir()).entryInfoList({"*.json"}).value(0));
        QVERIFY(file.exists());
        // The mask keeps the group and other bits, and all four must be clear, so only the owner
        // can read or write the file.
        QCOMPARE(file.permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // A run that finds every value in place writes nothing, so it records nothing.
    void allEqualRunRecordsNothing()
    {
        const QString profile = writeFile("equal.ini", profileWith("cmnet"));
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(presetArguments()), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        QCOMPARE(cli({"apply", "--profile", profile, "--device", device}).exitCode, 0);
        QCOMPARE(history(device).size(), 1);
        const CliRun again = cli({"apply", "--json", "--profile", profile, "--device", device});
        // The status is "ok" when nothing had to be written, as opposed to "changed". The entry
        // count staying at 1 is what shows that no empty entry was added.
        QCOMPARE(again.reports().value(device).value("status").toString(), QString("ok"));
        QCOMPARE(history(device).size(), 1);
        // Nor does a check.
        QCOMPARE(cli({"apply", "--check", "--profile", writeFile("other.ini", profileWith("x")),
                      "--device", device})
                     .exitCode,
                 0);
        QCOMPARE(history(device).size(), 1);
    }

    // Restore of the newest entry, then of the oldest: the device ends with
    // the values that entry replaced, and only keys that differ are written.
    void restoreNewestThenOlderEntry()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(presetArguments()), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const QJsonObject original = deviceValues(device);
        QCOMPARE(original.value("APN").toString(), QString("old.apn"));

        QCOMPARE(cli({"apply", "--profile", writeFile("first.ini", profileWith("first.apn")),
                      "--device", device})
                     .exitCode,
                 0);
        QCOMPARE(cli({"apply", "--profile", writeFile("second.ini", profileWith("second.apn")),
                      "--device", device})
                     .exitCode,
                 0);
        QCOMPARE(history(device).size(), 2);

        // The journal grows over the terminal's whole life, so the length so far is kept and
        // mid(seen) later leaves just the lines of the restore.
        qsizetype seen = settledJournal(terminal).size();
        const CliRun newest = cli({"restore", "--json", "--device", device});
        QCOMPARE(newest.exitCode, 0);
        QCOMPARE(newest.reports().value(device).value("status").toString(), QString("changed"));
        QList<JournalLine> journal = settledJournal(terminal).mid(seen);
        // The device holds second.apn and the newest entry has first.apn as its before value. The
        // other keys were equal in both profiles, so one write is the whole restore.
        QCOMPARE(writes(journal), QStringList{"APN=first.apn"});
        // Compare-first: the batch reads before it writes.
        const QStringList restoreSteps = steps(journal);
        QVERIFY(restoreSteps.indexOf("11 APN") < restoreSteps.indexOf("12 APN=first.apn"));
        QCOMPARE(deviceValues(device).value("APN").toString(), QString("first.apn"));

        // The restore is an entry of its own; the first apply is now entry 3.
        const QJsonArray entries = history(device);
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0).toObject().value("program").toString(),
                 QString("quillon-cli restore"));

        // Taken afresh, because the restore, and the value read after it, have added lines since
        // the last count.
        seen = settledJournal(terminal).size();
        const CliRun oldest = cli({"restore", "--json", "--device", device, "--entry", "3"});
        QCOMPARE(oldest.exitCode, 0);
        journal = settledJournal(terminal).mid(seen);
        const QStringList written = writes(journal);
        QVERIFY(written.contains("APN=old.apn"));
        // The journal shows a password write with its value masked, so this proves that the key
        // was written. The value itself is compared through deviceValues further down.
        QVERIFY(written.contains("ModemPassword=***"));
        // Keys the first apply found equal were never in its entry.
        QVERIFY(!written.contains("ModemDialNumber=*99#"));
        // Going back to entry 3 undoes the first apply, so each preset must be on the device
        // again. Texts are split at the first equals sign, into the key and all that follows it.
        const QJsonObject after = deviceValues(device);
        for (const QString& preset : Presets)
            QCOMPARE(after.value(preset.section('=', 0, 0)).toString(), preset.section('=', 1));
        QVERIFY(!(newest.out + newest.err + oldest.out + oldest.err).contains(OldPassword));
    }

    // A key the device did not have before the apply cannot be taken away
    // again (the protocol writes options, it removes none): the restore
    // names it and writes no empty value in its place.
    void restoreNamesWhatTheDeviceDidNotHave()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(presetArguments()), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        QCOMPARE(cli({"apply", "--profile", writeFile("absent.ini", profileWith("new.apn")),
                      "--device", device})
                     .exitCode,
                 0);
        QCOMPARE(
            valueOf(history(device).first().toObject(), "ConnectMODEM").value("before").toString(),
            QString("(not on device)"));

        const qsizetype seen = settledJournal(terminal).size();
        const CliRun restore = cli({"restore", "--json", "--device", device});
        QCOMPARE(restore.exitCode, 0);
        const QStringList written = writes(settledJournal(terminal).mid(seen));
        QVERIFY(written.contains("APN=old.apn"));
        for (const QString& option : written)
            QVERIFY2(!option.endsWith('='), qPrintable(option));
        QVERIFY2(restore.err.contains("ConnectMODEM not put back: the device had no such option"),
                 restore.err.constData());
        QCOMPARE(deviceValues(device).value("ConnectMODEM").toString(), QString("1"));
    }

    // The device has no history here, so any entry number is refused. Exit code 1 and a journal
    // without a connect show that the refusal comes before the device is contacted, unlike the
    // code 2 of a run that failed on a device.
    void restoreRefusesAnEntryThatIsNotThere()
    {
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        const CliRun run = cli({"restore", "--device", device, "--entry", "2"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("there is no entry 2"));
        QCOMPARE(countEvent(terminal.journal(), "connect"), 0);
    }

    // A damaged file is named, left as it is by a listing, set aside by the
    // next apply, and the apply goes on.
    void damagedHistoryFileIsSetAside()
    {
        const QString profile = writeFile("damaged.ini", profileWith("cmnet"));
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(presetArguments()), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        QCOMPARE(cli({"apply", "--profile", profile, "--device", device}).exitCode, 0);
        const QString file =
            QDir(historyDir())
                .filePath(QString::fromLatin1(QUrl::toPercentEncoding(device)) + ".json");
        QVERIFY(QFile::exists(file));
        {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("{\"entries\": [ {\"id\": 3");
        }
        const CliRun listing = cli({"history", device});
        QCOMPARE(listing.exitCode, 0);
        QVERIFY(listing.err.contains("is damaged"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(QDir(historyDir())
                     .entryList({QFileInfo(file).fileName() + ".damaged-*"}, QDir::Files)
                     .size(),
                 0);

        QCOMPARE(cli({"apply", "--profile", writeFile("next.ini", profileWith("next")), "--device",
                      device})
                     .exitCode,
                 0);
        QCOMPARE(QDir(historyDir())
                     .entryList({QFileInfo(file).fileName() + ".damaged-*"}, QDir::Files)
                     .size(),
                 1);
        QCOMPARE(history(device).size(), 1);
    }

    // An entry from a newer version: every command that only reads leaves
    // the file as it is; the listing shows the entry as unreadable with the
    // reason, and a restore of it puts nothing back.
    void readingCommandsMoveNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("history") << QStringList{"history", "DEVICE"} << 0
                                 << "unreadable (unknown result \"partial\")";
        QTest::newRow("history --json") << QStringList{"history", "DEVICE", "--json"} << 0
                                        << "\"reason\":\"unknown result \\\"partial\\\"\"";
        QTest::newRow("restore --check of the unreadable entry")
            << QStringList{"restore", "--check", "--device", "DEVICE"} << 1
            << "entry 1 cannot be read (unknown result \"partial\"); nothing is put back";
    }

    void readingCommandsMoveNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, shown);
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(presetArguments()), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        QCOMPARE(cli({"apply", "--profile", writeFile("partial.ini", profileWith("cmnet")),
                      "--device", device})
                     .exitCode,
                 0);
        const QString file =
            QDir(historyDir())
                .filePath(QString::fromLatin1(QUrl::toPercentEncoding(device)) + ".json");
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QJsonObject document = QJsonDocument::fromJson(stored.readAll()).object();
        stored.close();
        QJsonArray entries = document.value("entries").toArray();
        QJsonObject newer = entries.first().toObject();
        newer["id"] = "from a newer version";
        newer["result"] = "partial";
        entries.append(newer);
        document["entries"] = entries;
        const QByteArray content = QJsonDocument(document).toJson();
        QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(content);
        stored.close();
        const qsizetype seen = settledJournal(terminal).size();

        arguments.replaceInStrings("DEVICE", device);
        const CliRun run = cli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((run.out + run.err).contains(shown.toUtf8()), run.out + run.err);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), content);
        QCOMPARE(
            QDir(historyDir()).entryList({QFileInfo(file).fileName() + ".damaged-*"}, QDir::Files),
            QStringList());
        QCOMPARE(countEvent(settledJournal(terminal).mid(seen), "connect"), 0);
    }

    // A history folder that another user can write may hold a planted entry:
    // it is neither listed nor restored, and the command says which folder
    // and why.
    void historyOthersCanWriteIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("history") << QStringList{"history", "DEVICE"};
        QTest::newRow("restore") << QStringList{"restore", "--device", "DEVICE"};
    }

    void historyOthersCanWriteIsRefused()
    {
        QFETCH(QStringList, arguments);
        TerminalRig terminal;
        QVERIFY2(terminal.startTcp(presetArguments()), qPrintable(terminal.error()));
        const QString device = loopback(terminal.port());
        QCOMPARE(cli({"apply", "--profile", writeFile("planted.ini", profileWith("cmnet")),
                      "--device", device})
                     .exitCode,
                 0);
        QVERIFY(::chmod(QFile::encodeName(historyDir()).constData(), 01777) == 0);
        const qsizetype seen = settledJournal(terminal).size();
        arguments.replaceInStrings("DEVICE", device);
        const CliRun run = cli(arguments);
        ::chmod(QFile::encodeName(historyDir()).constData(), 0700);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("history folder %1 is writable by others (mode "
                                                 "1777); no history is read from it")
                                      .arg(historyDir())
                                      .toUtf8()),
                 run.err);
        QVERIFY(!run.out.contains("cmnet"));
        QCOMPARE(countEvent(settledJournal(terminal).mid(seen), "connect"), 0);
    }
};

// Supplies a main() with a core application and no display. The moc include after it is needed
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(CliHistoryTest)
#include "tst_cli_history.moc"
