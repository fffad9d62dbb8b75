// SPDX-License-Identifier: GPL-3.0-or-later
// "quillon-cli discover": the target forms it takes and refuses, what it
// tells of each kind of address (a device, a listener that takes the
// connection and stays silent, nothing listening, a pseudo-terminal), that a
// device sees nothing but reads, and its inventory fed to "apply --check".
// Loopback addresses and pseudo-terminals only.

#include "CliRun.h"
#include "terminal_journal.h"

#include "cli/DiscoverRequest.h"
#include "discovery/DiscoveryTargets.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillon::link;

namespace
{

// The JSON lines of a run, by address.
QHash<QString, QJsonObject> found(const CliRun& run)
{
    // Lines that do not start with '{' are skipped, among them the empty piece that split() leaves
    // after the final newline. insert() replaces, so if an address came twice, the later line
    // would win and the size of the result would count addresses, not lines.
    QHash<QString, QJsonObject> byAddress;
    for (const QByteArray& line : run.out.split('\n'))
        if (line.startsWith('{')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            byAddress.insert(object.value(QStringLiteral("address")).toString(), object);
        }
    return byAddress;
}

// A terminal at a given loopback address (port 0: any free one), with its
// journal in `directory`.
bool startAt(quillon::testing::TerminalProcess& terminal, const QString& listen,
             const QStringList& arguments, const QString& journal = QString())
{
    // The caller's arguments follow --listen, and the journal option goes last. TerminalProcess
    // takes std::string, hence the conversions.
    std::vector<std::string> all = {"--listen", listen.toStdString()};
    for (const QString& argument : arguments)
        all.push_back(argument.toStdString());
    // With no path given the terminal is started without --journal, and there is then nothing for
    // requestSteps() to read.
    if (!journal.isEmpty())
        all.insert(all.end(), {"--journal", journal.toStdString()});
    return terminal.start(all);
}

// Reduces a terminal's journal to its requests, in the order they were logged, so that a test can
// compare a whole session with one list. Command 11 keeps its payload and the others are just
// their number: a session may read as "1", "11 ~OS", "2". Events other than "request" are dropped.
QStringList requestSteps(const QString& journalPath)
{
    QStringList steps;
    for (const std::string& line : quillon::testing::readLines(journalPath.toStdString())) {
        const JournalLine parsed = parseJournalLine(line);
        if (parsed.event == QLatin1String("request"))
            steps << (parsed.command == 11 ? QStringLiteral("11 ") + parsed.payload
                                           : QString::number(parsed.command));
    }
    return steps;
}

} // namespace

// Most slots start one or more TerminalProcess devices, run the real program through runCli() or
// SpawnedProgram, and compare its exit code, output and sometimes the device's journal. Slots that
// start a device on a loopback address each use a third group of their own (12, 14, 15, 16) and
// let port 0 pick the port, which they then hand to the program with --port.
class CliDiscoverTest : public QObject
{
    Q_OBJECT

  private:
    // Shared by the slots for journals, the profile and an inventory, so the file names in it must
    // differ from slot to slot. The directory goes away with the test object.
    QTemporaryDir dir_;

  private slots:
    // A failure here makes Qt Test skip the remaining slots, so they can use dir_ without checking
    // it.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Rows of two kinds. With an empty error the arguments must parse, and the count, first and
    // last address are compared. With a non-empty error the last three columns are fillers that
    // targetForms() never looks at.
    void targetForms_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error"); // part of the message; empty: accepted
        QTest::addColumn<qulonglong>("addresses");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");

        QTest::newRow("one address") << QStringList{"127.0.2.9"} << "" << 1ull << "127.0.2.9"
                                     << "127.0.2.9";
        QTest::newRow("leading zeros are decimal")
            << QStringList{"127.000.002.010"} << "" << 1ull << "127.0.2.10"
            << "127.0.2.10";
        // A prefix of 24 leaves 8 bits, so 2^8 = 256 addresses; the .0 and .255 ends are searched
        // like the rest.
        QTest::newRow("CIDR /24") << QStringList{"127.0.2.0/24"} << "" << 256ull << "127.0.2.0"
                                  << "127.0.2.255";
        QTest::newRow("CIDR /32") << QStringList{"127.0.2.7/32"} << "" << 1ull << "127.0.2.7"
                                  << "127.0.2.7";
        // Both ends belong to the range: 60 - 10 + 1 = 51.
        QTest::newRow("dash range")
            << QStringList{"127.0.2.10-127.0.2.60"} << "" << 51ull << "127.0.2.10"
            << "127.0.2.60";
        // The range carries into the third group: .250 to .255 gives 6 addresses and 3.0 to 3.4
        // gives 5, together 11.
        QTest::newRow("dash range over a group")
            << QStringList{"127.0.2.250-127.0.3.4"} << "" << 11ull << "127.0.2.250"
            << "127.0.3.4";
        // The /28 is .0 to .15, the range adds .16 to .20, and .3 is already inside. The union is
        // .0 to .20, or 21 addresses, where a plain sum would give 16 + 13 + 1 = 30.
        QTest::newRow("overlaps searched once")
            << QStringList{"127.0.2.0/28", "127.0.2.8-127.0.2.20", "127.0.2.3"} << "" << 21ull
            << "127.0.2.0"
            << "127.0.2.20";
        // 2^12 = 4096 addresses sits exactly on the default bound, which is inclusive. The /19 row
        // below is the next larger block and is refused.
        QTest::newRow("4096 without asking")
            << QStringList{"127.0.0.0/20"} << "" << 4096ull << "127.0.0.0"
            << "127.0.15.255";
        // 2^16 = 65536 addresses equals the raised bound, so this one is inclusive too.
        QTest::newRow("more with --max-addresses")
            << QStringList{"127.0.0.0/16", "--max-addresses", "65536"} << "" << 65536ull
            << "127.0.0.0"
            << "127.0.255.255";
        // Serial targets add nothing to the address count, so targetForms() compares no first or
        // last address for them.
        QTest::newRow("serial alone") << QStringList{"serial"} << "" << 0ull << ""
                                      << "";
        // Accepted rows are only parsed and the program is not run, so no such port has to exist.
        QTest::newRow("a serial port by name")
            << QStringList{"com3", "--baud", "9600,57600"} << "" << 0ull << ""
            << "";

        QTest::newRow("no target") << QStringList{"--json"} << "at least one TARGET" << 0ull << ""
                                   << "";
        // A /19 holds 2^13 = 8192 addresses, and the message must name the very option and value
        // that would let the search through.
        QTest::newRow("more than 4096")
            << QStringList{"127.0.0.0/19"} << "--max-addresses 8192" << 0ull << ""
            << "";
        QTest::newRow("over the raised bound")
            << QStringList{"127.0.0.0/16", "--max-addresses", "5000"} << "more than 5000" << 0ull
            << ""
            << "";
        QTest::newRow("host bits set")
            << QStringList{"127.0.1.0/22"} << "starts at 127.0.0.0" << 0ull << ""
            << "";
        QTest::newRow("prefix too long")
            << QStringList{"127.0.2.0/33"} << "not a CIDR range" << 0ull << ""
            << "";
        QTest::newRow("prefix missing")
            << QStringList{"127.0.2.0/"} << "not a CIDR range" << 0ull << ""
            << "";
        QTest::newRow("range backwards")
            << QStringList{"127.0.2.60-127.0.2.10"} << "ends before it starts" << 0ull << ""
            << "";
        QTest::newRow("range short form")
            << QStringList{"127.0.2.10-60"} << "not a range" << 0ull << ""
            << "";
        QTest::newRow("group over 255")
            << QStringList{"127.0.2.256"} << "is not a target" << 0ull << ""
            << "";
        QTest::newRow("three groups") << QStringList{"127.0.2"} << "is not a target" << 0ull << ""
                                      << "";
        QTest::newRow("host name") << QStringList{"localhost"} << "is not a target" << 0ull << ""
                                   << "";
        QTest::newRow("address with port")
            << QStringList{"127.0.2.1:4370"} << "is not a target" << 0ull << ""
            << "";
        QTest::newRow("empty target") << QStringList{""} << "empty target" << 0ull << ""
                                      << "";
        QTest::newRow("port zero")
            << QStringList{"127.0.2.1", "--port", "0"} << "--port" << 0ull << ""
            << "";
        // Also covers the --name=value spelling, where the other rows pass the value as a separate
        // argument.
        QTest::newRow("port not a number")
            << QStringList{"127.0.2.1", "--port=43x"} << "--port" << 0ull << ""
            << "";
        // One above 65535, the largest 16-bit number.
        QTest::newRow("device number too large")
            << QStringList{"127.0.2.1", "--device-number", "65536"} << "--device-number" << 0ull
            << ""
            << "";
        QTest::newRow("no jobs") << QStringList{"127.0.2.1", "--jobs", "0"} << "--jobs" << 0ull
                                 << ""
                                 << "";
        QTest::newRow("time-out zero")
            << QStringList{"127.0.2.1", "--timeout-ms", "0"} << "--timeout-ms" << 0ull << ""
            << "";
        // One above 4000, the value that slowDeviceIsFoundWithinTheTimeOut() passes and has
        // accepted.
        QTest::newRow("time-out too long")
            << QStringList{"127.0.2.1", "--timeout-ms", "4001"} << "--timeout-ms" << 0ull << ""
            << "";
        QTest::newRow("odd baud rate")
            << QStringList{"serial", "--baud", "12345"} << "--baud" << 0ull << ""
            << "";
        // The trailing comma leaves an empty second item, and the list is refused as a whole
        // instead of being cut down to 9600.
        QTest::newRow("empty baud in list")
            << QStringList{"serial", "--baud", "9600,"} << "--baud" << 0ull << ""
            << "";
        QTest::newRow("unknown option")
            << QStringList{"127.0.2.1", "--write"} << "unknown option" << 0ull << ""
            << "";
        QTest::newRow("csv twice") << QStringList{"127.0.2.1", "--csv", "a", "--csv", "b"}
                                   << "--csv given twice" << 0ull << ""
                                   << "";
    }

    void targetForms()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QFETCH(qulonglong, addresses);
        QFETCH(QString, first);
        QFETCH(QString, last);

        // The parser is called in-process, which gives access to the parsed targets as well as to
        // the message. Refused rows are run a second time through the program itself.
        const cli::DiscoverParse parse = cli::parseDiscoverArguments(arguments);
        if (!error.isEmpty()) {
            QVERIFY2(parse.error.contains(error), qPrintable(parse.error));
            // The program says the same and ends with 1, having probed nothing.
            const CliRun run = runCli(QStringList{"discover"} + arguments);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(error.toUtf8()), run.err.constData());
            QVERIFY(run.out.isEmpty());
            return;
        }
        QVERIFY2(parse.error.isEmpty(), qPrintable(parse.error));
        // The dereference relies on the check above: QVERIFY2 returns from the slot when it fails,
        // so only targets that the argument parser accepted get this far.
        const DiscoveryTargets targets = *parseDiscoveryTargets(parse.request.targets);
        QCOMPARE(qulonglong(targets.addressCount()), addresses);
        // With serial targets alone the count is 0, and addresses - 1 would wrap round to the
        // largest unsigned value.
        if (addresses > 0) {
            QCOMPARE(ipv4Text(targets.address(0)), first);
            QCOMPARE(ipv4Text(targets.address(addresses - 1)), last);
        }
    }

    // One address of each kind in one range: the device is listed with what
    // it holds, the silent listener as "no session" within the time-out, the
    // addresses where nothing listens are only counted. The device sees the
    // session, three reads and the close: nothing that changes it.
    void tellsEachKindOfAddress()
    {
        using quillon::testing::TerminalProcess;
        TerminalProcess device;
        const QString journal = dir_.filePath(QStringLiteral("device.journal"));
        // The ModemPassword value is a marker: it is set on the device so that its absence from
        // the program's output can be checked further down.
        QVERIFY(startAt(device, QStringLiteral("127.0.12.1:0"),
                        {"--os", "ZX 6.2", "--set", "~MODEM=2", "--set", "APN=iot.example", "--set",
                         "ModemPassword=Never-Shown-9"},
                        journal));
        // One --port value serves the whole range, so the silent listener has to take the port
        // that the first terminal was given.
        const QString port = QString::number(device.port());
        TerminalProcess silent;
        QVERIFY(startAt(silent, QStringLiteral("127.0.12.2:") + port, {"--no-reply", "1"}));

        const int timeoutMs = 300;
        const CliRun run = runCli({"discover", "127.0.12.1-127.0.12.4", "--port", port, "--json",
                                   "--timeout-ms", QString::number(timeoutMs), "--jobs", "2"},
                                  {}, QProcessEnvironment::systemEnvironment(), 20000);
        QCOMPARE(run.exitCode, 0);
        const auto lines = found(run);
        // Four addresses are searched but two lines are printed: refused addresses get no JSON
        // line and show up only in the summary.
        QCOMPARE(lines.size(), 2);

        const QJsonObject answered = lines.value(QStringLiteral("127.0.12.1"));
        QCOMPARE(answered.value("state").toString(), QString("device"));
        QCOMPARE(answered.value("device").toString(), "127.0.12.1:" + port);
        QCOMPARE(answered.value("port").toInt(), port.toInt());
        QCOMPARE(answered.value("os").toString(), QString("ZX 6.2"));
        QCOMPARE(answered.value("modem_type").toString(), QString("2"));
        QCOMPARE(answered.value("apn").toString(), QString("iot.example"));
        QVERIFY(answered.contains("ms"));

        const QJsonObject listener = lines.value(QStringLiteral("127.0.12.2"));
        QCOMPARE(listener.value("state").toString(), QString("no session"));
        QVERIFY(!listener.contains("os"));
        // It waited for the session as long as it was told, and no longer
        // than the library's own session wait would have made it.
        QVERIFY(listener.value("ms").toInt() >= timeoutMs - 10);
        // With a time-out of 300 the accepted span is 290 to 999 ms. The 10 ms below leave room
        // for timer rounding.
        QVERIFY2(listener.value("ms").toInt() < 1000,
                 qPrintable(QString::number(listener.value("ms").toInt())));

        // The counts add up to the four addresses of the range: 1 + 1 + 0 + 0 + 2.
        QVERIFY2(run.err.contains("1 device, 1 no session, 0 no answer, 0 silent, 2 refused"),
                 run.err.constData());
        // Both streams are searched, so the password may not turn up in a diagnostic message
        // either.
        QVERIFY(!(run.out + run.err).contains("Never-Shown-9"));

        // The terminal is stopped before its journal is read, so nothing is added to the file
        // while it is being compared.
        device.stop();
        // The lists are compared whole and in order, so one extra request of any kind, a write
        // included, makes this fail.
        QCOMPARE(requestSteps(journal), (QStringList{"1", "11 ~OS", "11 ~MODEM", "11 APN", "2"}));
    }

    // --timeout-ms bounds every wait of the probe, the session open too: a
    // device that takes 1.5 s to answer each request is found at 4000.
    void slowDeviceIsFoundWithinTheTimeOut()
    {
        quillon::testing::TerminalProcess device;
        const QString journal = dir_.filePath(QStringLiteral("slow.journal"));
        // At 1.5 s an answer, the requests up to the last read (1 and three times 11) take about 6
        // s, more than the 4000 ms allowed. The device is found only if the time-out applies to
        // each wait and not to the probe as a whole.
        QVERIFY(startAt(device, QStringLiteral("127.0.15.1:0"), {"--delay-ms", "1500"}, journal));
        const CliRun run =
            runCli({"discover", "127.0.15.1", "--port", QString::number(device.port()), "--json",
                    "--timeout-ms", "4000"},
                   {}, QProcessEnvironment::systemEnvironment(), 60000);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(found(run).value(QStringLiteral("127.0.15.1")).value("state").toString(),
                 QString("device"));
        device.stop();
        QCOMPARE(requestSteps(journal), (QStringList{"1", "11 ~OS", "11 ~MODEM", "11 APN", "2"}));
    }

    // An inventory named by something other than a regular file is written
    // where it is (a FIFO stays a FIFO); a regular file is replaced whole or
    // not at all, and a write that fails is said once with exit bit 8.
    void inventoryIsWrittenInPlaceOrWhole_data()
    {
        // Chooses the branch in the test: "fifo" makes a FIFO at the path, anything else an old
        // regular file with a file size limit on the program.
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("exitCode");

        QTest::newRow("a FIFO, written in place") << "fifo" << 0;
        QTest::newRow("a regular file on a full disk") << "full" << 8;
    }

    void inventoryIsWrittenInPlaceOrWhole()
    {
        QFETCH(QString, target);
        QFETCH(int, exitCode);

        quillon::testing::TerminalProcess device;
        QVERIFY(startAt(device, QStringLiteral("127.0.16.1:0"), {}));
        const QString port = QString::number(device.port());
        // A directory of its own, not dir_, because the last check counts the files in it.
        QTemporaryDir own;
        const QString path = own.filePath(QStringLiteral("found.csv"));
        int reader = -1;
        // Declared before the branch because the child setup has to be installed before start().
        test_support::SpawnedProgram process;
        if (target == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            // Open for reading first, so the program's open does not wait.
            reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
            // O_NONBLOCK lets a read-only open of a FIFO return at once though no writer exists
            // yet. The descriptor then stays open during the run, which keeps the pipe and its
            // contents alive after the program has closed its end.
            QVERIFY(reader >= 0);
        } else {
            // The old content differs from what the search would write, so a replaced or cut file
            // can be told from an untouched one.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("device,name,device_number\nold,,1\n");
            old.close();
            // The setup is meant for the child process, so the limit binds the program and not
            // this test, which still has files to write.
            process.setChildSetup([] {
                // The default action of SIGXFSZ ends the process. Ignored, it makes the write fail
                // with EFBIG, an error the program can report; an ignored signal stays ignored
                // across exec.
                std::signal(SIGXFSZ, SIG_IGN);
                // Ten bytes, soft and hard limit alike. The header line alone is 26 bytes, so the
                // inventory cannot be written whole and the failure does not need a disk that is
                // really full.
                rlimit limit{10, 10};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        QVERIFY(process.start(QStringLiteral(QUILLON_CLI_PATH),
                              {"discover", "127.0.16.1", "--port", port, "--csv", path}));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), exitCode);
        const QByteArray err = process.readAllStandardError();
        // The name column is empty, which leaves two commas between the address and the device
        // number.
        const QByteArray expected =
            "device,name,device_number\n127.0.16.1:" + port.toUtf8() + ",,1\n";
        struct stat info {
        };
        // lstat() looks at the path itself and follows no symbolic link, so it shows whether the
        // entry is still of the kind the test made.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        if (target == "fifo") {
            QVERIFY(S_ISFIFO(info.st_mode));
            QByteArray text(4096, '\0');
            // The program has exited, and its bytes are waiting in the pipe. One short header and
            // one row fit easily in 4096 bytes, so a single read takes them all.
            const ssize_t got = ::read(reader, text.data(), size_t(text.size()));
            ::close(reader);
            QCOMPARE(text.left(got), expected);
            QVERIFY(!err.contains("cannot write"));
        } else {
            QVERIFY(S_ISREG(info.st_mode));
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("device,name,device_number\nold,,1\n"));
            // Exactly one: a message repeated at a later step of the same failure would fail here
            // as well.
            QCOMPARE(err.count("cannot write the inventory " + path.toUtf8()), 1);
            // QDir::Hidden brings in names with a leading dot, so a temporary file left behind by
            // the failed write would make the count 2.
            QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        }
    }

    // The summary on standard error must still account for the whole /24, while standard output
    // stays empty: with --json, a search that finds nothing prints no line at all.
    void exitsWithThreeWhenNothingAnswers()
    {
        const CliRun run = runCli({"discover", "127.0.13.0/24", "--json"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("256 of 256 searched: 0 devices"), run.err.constData());
    }

    // A device on a pseudo-terminal, named by its path, at the second of two
    // rates (a pseudo-terminal takes any).
    void findsADeviceOnASerialLine()
    {
        quillon::testing::TerminalProcess terminal;
        // The number 7 is given to both the terminal and the program, and must come back in the
        // JSON line.
        QVERIFY(terminal.start({"--serial", "--device-number", "7", "--set", "APN=serial.apn"}));
        const QString path = QString::fromStdString(terminal.serialPath());
        const CliRun run = runCli({"discover", path, "--device-number", "7", "--baud", "115200",
                                   "--json", "--timeout-ms", "500"});
        QCOMPARE(run.exitCode, 0);
        // For a serial line the "address" field holds the path of the port, so the path is the
        // key; the rate is joined to it in "device" only.
        const QJsonObject line = found(run).value(path);
        QCOMPARE(line.value("state").toString(), QString("device"));
        QCOMPARE(line.value("baud").toInt(), 115200);
        QCOMPARE(line.value("device").toString(), path + ":115200");
        QCOMPARE(line.value("device_number").toInt(), 7);
        QCOMPARE(line.value("apn").toString(), QString("serial.apn"));
    }

    // The inventory goes to "apply --inventory" as it is; the check reaches
    // every device found and writes nothing.
    void inventoryFeedsApplyCheck()
    {
        quillon::testing::TerminalProcess fleet;
        const QString journal = dir_.filePath(QStringLiteral("fleet.journal"));
        QVERIFY(startAt(fleet, QStringLiteral("127.0.14.1:0"),
                        {"--fleet", "3", "--set", "APN=old.apn"}, journal));
        const QString port = QString::number(fleet.port());
        const QString inventory = dir_.filePath(QStringLiteral("found.csv"));

        // The /30 covers .0 to .3 and the single target adds .4, so five addresses are searched.
        // The fleet holds the middle three, and the ones on either side must not appear in the
        // inventory.
        const CliRun search = runCli({"discover", "127.0.14.0/30", "127.0.14.4", "--port", port,
                                      "--csv", inventory, "--timeout-ms", "500"});
        QCOMPARE(search.exitCode, 0);
        QFile csv(inventory);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Rows are expected in address order, compared byte for byte with the header.
        const QByteArray expected = "device,name,device_number\n"
                                    "127.0.14.1:" +
                                    port.toUtf8() +
                                    ",,1\n"
                                    "127.0.14.2:" +
                                    port.toUtf8() +
                                    ",,1\n"
                                    "127.0.14.3:" +
                                    port.toUtf8() + ",,1\n";
        QCOMPARE(csv.readAll(), expected);

        QFile profile(dir_.filePath(QStringLiteral("profile.ini")));
        QVERIFY(profile.open(QIODevice::WriteOnly));
        // APN differs from the old.apn the fleet was started with, so there is a difference for
        // the check to report on each device.
        profile.write("[Config]\n~MODEM=2\nConnectMODEM=1\nAPN=new.apn\nRedialTimeInterval=5\n"
                      "RedialCount=3\nModemUserName=u\nModemDialNumber=*99#\n~AuthServer=0\n");
        // Closing flushes QFile's buffer; the program would otherwise find an empty or partial
        // profile.
        profile.close();
        const CliRun check = runCli({"apply", "--check", "--json", "--profile", profile.fileName(),
                                     "--inventory", inventory});
        // Differences found by the check are not a failure: the exit code stays 0 while the three
        // reports say "changed".
        QCOMPARE(check.exitCode, 0);
        const auto reports = check.reports();
        QCOMPARE(reports.size(), 3);
        for (const QJsonObject& report : reports)
            QCOMPARE(report.value("status").toString(), QString("changed"));
        fleet.stop();
        // The journal covers both the search and the check, as the same fleet served them. Only
        // the absence of commands 12, 1003 and 1004 is asserted, not the order of the requests,
        // which come from several devices.
        for (const QString& step : requestSteps(journal))
            QVERIFY2(step != "12" && step != "1003" && step != "1004", qPrintable(step));
    }

    // No terminal is started, since the run has to end before any probing. The missing directory
    // must give exit code 1 and a message naming --csv, and the absence of "searched" shows that
    // no search summary was printed.
    void unwritableInventoryIsRefusedBeforeTheSearch()
    {
        const CliRun run = runCli({"discover", "127.0.12.1", "--csv",
                                   dir_.filePath(QStringLiteral("no/such/dir/found.csv"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("--csv"), run.err.constData());
        QVERIFY(!run.err.contains("searched"));
    }
};

// The guiless main sets up a QCoreApplication, enough for processes and files, so the test runs
// without a display.
QTEST_GUILESS_MAIN(CliDiscoverTest)
#include "tst_cli_discover.moc"
