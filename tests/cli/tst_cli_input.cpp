// SPDX-License-Identifier: GPL-3.0-or-later
// What quillon-cli takes from its user, judged before any device is
// contacted: devices, the command line, profiles, inventories; and the pool
// that keeps two links off one wire, with the stacks and policy of its workers.

#include "cli/CommandLine.h"
#include "cli/DeviceAddress.h"
#include "cli/DeviceResult.h"
#include "cli/Inventory.h"
#include "cli/LineText.h"
#include "cli/OpenFilesLimit.h"
#include "cli/Profile.h"
#include "cli/ProfileFields.h"
#include "cli/WorkerPool.h"
#include "platform/WorkerStacks.h"

#include "platform/Secrets.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace cli;

namespace
{

// Creates or overwrites a file in the test's own directory and returns its full path. A failed
// open or a short write ends the whole program through qFatal, so callers use the path unchecked.
// The QFile closes and flushes as it goes out of scope, so the content is on disk by the time a
// loader opens the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A profile that passes every check, server off.
const QByteArray GoodIni = "[Config]\n"
                           "~MODEM=2\nConnectMODEM=1\nAPN=cmnet\nRedialTimeInterval=5\n"
                           "RedialCount=3\nModemUserName=user\nModemDialNumber=*99#\n"
                           "~AuthServer=0\n";

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot named like another plus _data fills a table first, and its partner then runs once per row.
// QFETCH looks columns up by name and type, so a renamed or retyped column must change in both. A
// failing QVERIFY or QCOMPARE returns from the slot at once, so later lines may rely on what
// earlier ones checked.
class CliInputTest : public QObject
{
    Q_OBJECT

  private slots:
    // What read prints and standard error shows of a device's or a user's
    // text: one line, whatever it holds, and reversible.
    void escapesTextForOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "cmnet"
                               << "cmnet";
        QTest::newRow("line feed") << "a\nB=1"
                                   << "a\\nB=1";
        QTest::newRow("carriage return and tab") << "a\r\tb"
                                                 << "a\\r\\tb";
        QTest::newRow("escape sequence") << "\x1b[2J"
                                         << "\\x1b[2J";
        // The length 3 is needed: without it the literal would end at its zero byte and the row
        // would test only "a".
        QTest::newRow("zero byte") << QString::fromUtf8("a\0b", 3) << "a\\x00b";
        QTest::newRow("delete") << "\x7f"
                                << "\\x7f";
        // The input is a real backslash followed by the letter n. Doubling the backslash keeps it
        // apart from a line feed, which is shown as one backslash and n; without that, the two
        // inputs would print alike and the escaping could not be undone.
        QTest::newRow("backslash doubled") << "C:\\n"
                                           << "C:\\\\n";
        QTest::newRow("C1 control") << QString(QChar(0x9b)) + "2J"
                                    << "\\u009b2J";
        // Only controls and the backslash are expected to change. An accented letter is beyond
        // ASCII but harmless to a line, so it stays readable.
        QTest::newRow("text beyond ASCII kept")
            << QString::fromUtf8("données") << QString::fromUtf8("données");
    }

    void escapesTextForOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(lineSafe(text), shown);
    }

    // Rows with a wire must parse to exactly that wire. Rows with an empty wire must be refused
    // with an error containing the last column, and their baud of 0 is a filler that is never
    // compared.
    void parsesDevices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wire"); // empty: refused
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("error");

        // With no port given the wire still names 4370, so an address with and without the default
        // port yields the same wire. The 57600 in the network rows is not checked either, since
        // parsesDevices compares the baud only for serial addresses.
        QTest::newRow("address") << "127.0.1.5"
                                 << "tcp 127.0.1.5:4370" << 57600 << "";
        QTest::newRow("address and port") << "127.0.1.5:5000"
                                          << "tcp 127.0.1.5:5000" << 57600 << "";
        // Some address parsers read a leading zero as octal, which would turn 010 into 8. Here the
        // group must come out as 10.
        QTest::newRow("leading zeros are decimal") << "010.001.002.003:80"
                                                   << "tcp 10.1.2.3:80" << 57600 << "";
        // COM numbers count from 1 and the ttyS devices from 0, so com3 is ttyS2. The prefix is
        // accepted in either case, as the next row shows.
        QTest::newRow("com port") << "com3"
                                  << "serial /dev/ttyS2" << 57600 << "";
        QTest::newRow("COM port with baud") << "COM3:115200"
                                            << "serial /dev/ttyS2" << 115200 << "";
        QTest::newRow("device path with baud") << "/dev/quillon-none:9600"
                                               << "serial /dev/quillon-none" << 9600 << "";
        // Colons are part of this name, so a colon alone cannot mark a baud rate. What follows the
        // last one here is "1.0-port0", which is no number; the whole text has to stay the path,
        // with the default 57600.
        QTest::newRow("by-path name holds colons")
            << "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"
            << "serial /dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0" << 57600 << "";

        QTest::newRow("empty") << ""
                               << "" << 0 << "empty";
        QTest::newRow("host name") << "device.example"
                                   << "" << 0 << "dotted IPv4";
        QTest::newRow("three groups") << "1.2.3"
                                      << "" << 0 << "dotted IPv4";
        QTest::newRow("group over 255") << "1.2.3.256"
                                        << "" << 0 << "dotted IPv4";
        QTest::newRow("port 0") << "1.2.3.4:0"
                                << "" << 0 << "not a TCP port";
        // 65536 is one past the largest TCP port, and the row above covers the other end, port 0.
        // A colon with nothing after it is refused too, not taken as a request for the default
        // port.
        QTest::newRow("port too large") << "1.2.3.4:65536"
                                        << "" << 0 << "not a TCP port";
        QTest::newRow("empty port") << "1.2.3.4:"
                                    << "" << 0 << "not a TCP port";
        QTest::newRow("com0") << "com0"
                              << "" << 0 << "not a serial port";
        // Together with com0 this brackets the accepted numbers: com0 would fall below ttyS0, and
        // 257 is already too high.
        QTest::newRow("com257") << "com257"
                                << "" << 0 << "not a serial port";
        QTest::newRow("com without number") << "com"
                                            << "" << 0 << "not a serial port";
        // Being a number is not enough: 12345 is refused although 9600 and 115200 pass.
        QTest::newRow("odd baud") << "com3:12345"
                                  << "" << 0 << "not a baud rate";
        QTest::newRow("empty baud") << "com3:"
                                    << "" << 0 << "not a baud rate";
        QTest::newRow("a directory's name") << "/dev/"
                                            << "" << 0 << "names no serial device";
    }

    void parsesDevices()
    {
        QFETCH(QString, text);
        QFETCH(QString, wire);
        QFETCH(int, baud);
        QFETCH(QString, error);
        // The environment can point a COM name at another path, as the com7 test below does.
        // Without this line the com3 rows would depend on the shell that started the tests.
        qunsetenv("COMMPRO_COM3");
        const DeviceParse parsed = parseDevice(text);
        // A refusal has two parts: no address, and a message with the expected words. The early
        // return matters, because the lines below dereference the address.
        if (wire.isEmpty()) {
            QVERIFY(!parsed.address);
            QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
            return;
        }
        QVERIFY2(parsed.address, qPrintable(parsed.error));
        QCOMPARE(parsed.address->wire(), wire);
        if (parsed.address->serial())
            QCOMPARE(parsed.address->baud, baud);
    }

    // Two names of one serial line are one wire, so their links never overlap.
    void serialWireFollowsTheEnvironmentAndLinks()
    {
        // One file is reached in two ways: com7 goes through the environment to the link "alias"
        // and on to "line", while the second device names "line" directly. The wires can match
        // only if wire() or the parser follows the symbolic link. The baud differs as well, 57600
        // by default against 9600, so it must not be part of the wire.
        QTemporaryDir dir;
        const QString line = writeFile(dir, "line", "");
        QVERIFY(QFile::link(line, dir.filePath("alias")));
        qputenv("COMMPRO_COM7", dir.filePath("alias").toLocal8Bit());
        const auto com = parseDevice("com7").address;
        const auto path = parseDevice(dir.filePath("line") + ":9600").address;
        QVERIFY(com && path);
        // The wire is taken while the variable is still set, so the test holds whether the
        // variable is read on parsing or only in wire(). The variable is then removed before the
        // comparison, because a failing QCOMPARE returns at once and would leave it set for later
        // tests.
        const QString comWire = com->wire();
        qunsetenv("COMMPRO_COM7");
        QCOMPARE(comWire, path->wire());
    }

    // Only the shape of the command line is judged here. Device texts such as "d" or "--json" are
    // accepted as they stand; whether they name a device is the business of parseDevice.
    void parsesCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("error");

        using A = CommandLine::Action;
        QTest::newRow("read") << QStringList{"read", "127.0.0.1"} << int(A::Read) << "";
        QTest::newRow("read json secrets")
            << QStringList{"read", "com1", "--json", "--show-secrets", "--device-number", "3"}
            << int(A::Read) << "";
        QTest::newRow("apply device")
            << QStringList{"apply", "--profile", "p.ini", "--device", "127.0.0.1"} << int(A::Apply)
            << "";
        // Options may carry their value after an equals sign or as the next argument, and both
        // forms are mixed here. The lone "-" after --profile= is a value, not an option. It is
        // allowed because the inventory comes from a file; a row further down refuses "-" for
        // both.
        QTest::newRow("apply inventory, all flags")
            << QStringList{"apply",    "--profile=-", "--inventory", "i.csv",    "--check",
                           "--diff",   "--jobs",      "1000",        "--report", "r.json",
                           "--verify", "30",          "--json"}
            << int(A::Apply) << "";
        QTest::newRow("apply merge, wait")
            << QStringList{"apply", "--profile", "-", "--device", "d", "--merge", "--wait", "20"}
            << int(A::Apply) << "";
        QTest::newRow("read wait") << QStringList{"read", "d", "--wait=5"} << int(A::Read) << "";
        QTest::newRow("help") << QStringList{"--help"} << int(A::Help) << "";
        QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << "";
        QTest::newRow("version, short") << QStringList{"-V"} << int(A::Version) << "";
        // After "--" even a text that looks like an option is taken as the DEVICE. Read therefore
        // succeeds here, while the next row has nothing after the marker and still lacks its one
        // DEVICE.
        QTest::newRow("-- ends the options of read")
            << QStringList{"read", "--", "--json"} << int(A::Read) << "";
        QTest::newRow("-- alone is no DEVICE")
            << QStringList{"read", "--"} << int(A::Error) << "exactly one DEVICE";
        // The marker turns --check into a plain argument, and apply takes none of those, so the
        // message differs from the "unknown option" that a misspelt flag gets.
        QTest::newRow("an option after -- is an argument")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--", "--check"}
            << int(A::Error) << "unexpected argument '--check'";

        QTest::newRow("nothing") << QStringList{} << int(A::Error) << "no command";
        QTest::newRow("unknown command")
            << QStringList{"write"} << int(A::Error) << "unknown command";
        QTest::newRow("read without device")
            << QStringList{"read"} << int(A::Error) << "exactly one DEVICE";
        QTest::newRow("read two devices")
            << QStringList{"read", "a", "b"} << int(A::Error) << "exactly one DEVICE";
        QTest::newRow("apply without profile")
            << QStringList{"apply", "--device", "1.2.3.4"} << int(A::Error) << "--profile";
        // Exactly one of --device and --inventory is required. This row gives both and the next
        // gives neither, and the two must fail with the same words.
        QTest::newRow("apply with both")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--inventory", "i"}
            << int(A::Error) << "either --device";
        QTest::newRow("apply with neither")
            << QStringList{"apply", "--profile", "p"} << int(A::Error) << "either --device";
        QTest::newRow("jobs 0") << QStringList{"apply", "--profile", "p", "--device",
                                               "d",     "--jobs",    "0"}
                                << int(A::Error) << "--jobs";
        QTest::newRow("jobs text")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--jobs", "many"}
            << int(A::Error) << "--jobs";
        QTest::newRow("verify 0") << QStringList{"apply",    "--profile", "p",
                                                 "--device", "d",         "--verify=0"}
                                  << int(A::Error) << "--verify";
        QTest::newRow("unknown option")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--force"} << int(A::Error)
            << "unknown option";
        QTest::newRow("read takes no --check")
            << QStringList{"read", "d", "--check"} << int(A::Error) << "unknown option";
        // The number is mandatory for --wait, unlike for --verify, which falls back to a default
        // when it stands alone.
        QTest::newRow("wait without seconds")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--wait"} << int(A::Error)
            << "--wait needs";
        QTest::newRow("wait 0") << QStringList{"read", "d", "--wait", "0"} << int(A::Error)
                                << "--wait needs";
        QTest::newRow("merge with a value")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--merge=yes"}
            << int(A::Error) << "--merge takes no value";
        QTest::newRow("read takes no --merge")
            << QStringList{"read", "d", "--merge"} << int(A::Error) << "unknown option";
        QTest::newRow("device number out of range")
            << QStringList{"read", "d", "--device-number", "65536"} << int(A::Error)
            << "--device-number";
        // Standard input can be read to its end only once, so the profile and the inventory cannot
        // both come from it.
        QTest::newRow("profile and inventory both on standard input")
            << QStringList{"apply", "--profile", "-", "--inventory", "-"} << int(A::Error)
            << "standard input";
        // A number past the bound is refused with the bound named.
        QTest::newRow("history-keep past its bound")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--history-keep", "1000001"}
            << int(A::Error) << "--history-keep needs a whole number from 1 to 1000000";
        // The refused value is one past the limit, which pins the upper end of the range. The rows
        // with 0 and "many" cover the lower end and text that is no number.
        QTest::newRow("jobs past its bound")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--jobs", "100001"}
            << int(A::Error) << "--jobs needs a whole number from 1 to 100000";
        QTest::newRow("apply without history")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--no-history"}
            << int(A::Apply) << "";
        QTest::newRow("restore without history")
            << QStringList{"restore", "--device", "d", "--no-history"} << int(A::Restore) << "";
        QTest::newRow("no-history with a value")
            << QStringList{"apply", "--profile", "p", "--device", "d", "--no-history=yes"}
            << int(A::Error) << "--no-history takes no value";
        QTest::newRow("read takes no --no-history")
            << QStringList{"read", "d", "--no-history"} << int(A::Error) << "unknown option";
    }

    // Runs one command line through the parser and compares the action first. An empty expected
    // error is contained in every string, so for rows that must succeed it is the action that
    // decides.
    void parsesCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, error);
        const CommandLine parsed = parseCommandLine(arguments);
        QCOMPARE(int(parsed.action), action);
        QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
        // The flag is compared for every action that succeeds, not just apply, so it also has to
        // stay false for read, help and version. Restore is read from the same apply member, which
        // means that the two commands share this option. Error rows are left out because their
        // options carry no promise.
        if (parsed.action != CommandLine::Action::Error)
            QCOMPARE(parsed.apply.noHistory, arguments.contains("--no-history"));
    }

    // These rows look at the values behind the action: which text became the device, and whether
    // --json was still taken as a flag. In the first row the same word must set the device and
    // leave json false.
    void doubleDashEndsTheOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("json");
        QTest::newRow("a device named like an option")
            << QStringList{"read", "--", "--json"} << "--json" << false;
        QTest::newRow("options before --")
            << QStringList{"read", "--json", "--", "-x"} << "-x" << true;
        // Only the first "--" is a marker. The second comes after the end of the options, so it is
        // an ordinary argument and becomes the device.
        QTest::newRow("a second -- is an argument")
            << QStringList{"read", "--", "--"} << "--" << false;
    }

    void doubleDashEndsTheOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, device);
        QFETCH(bool, json);
        const CommandLine parsed = parseCommandLine(arguments);
        QCOMPARE(parsed.action, CommandLine::Action::Read);
        QCOMPARE(parsed.read.device, device);
        QCOMPARE(parsed.read.json, json);
    }

    // In the seconds column -1 stands for an option that was not given, since the test unwraps the
    // optional with value_or(-1). It cannot be mistaken for a parsed value, because --verify
    // accepts no number below 1.
    void verifyTakesAnOptionalNumber_data()
    {
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("check");
        QTest::newRow("absent") << QStringList{} << -1 << false;
        QTest::newRow("default") << QStringList{"--verify"} << DefaultVerifySeconds << false;
        // The argument after --verify is taken as its number only if it is not an option. Here
        // --check must survive as a flag of its own while verify gets its default. Writing 90 in
        // place of the constant also fixes the default's value, so changing DefaultVerifySeconds
        // makes this row fail.
        QTest::newRow("default, then a flag") << QStringList{"--verify", "--check"} << 90 << true;
        QTest::newRow("seconds") << QStringList{"--verify", "30", "--check"} << 30 << true;
        QTest::newRow("inline seconds") << QStringList{"--verify=5"} << 5 << false;
    }

    void verifyTakesAnOptionalNumber()
    {
        QFETCH(QStringList, tail);
        QFETCH(int, seconds);
        QFETCH(bool, check);
        // The tail goes last, so in the "default" row --verify is the final argument and the
        // parser must not read past the end of the list. No tail names --jobs, hence the check for
        // its default below.
        const CommandLine parsed =
            parseCommandLine(QStringList{"apply", "--profile", "p", "--device", "d"} + tail);
        QCOMPARE(parsed.action, CommandLine::Action::Apply);
        QCOMPARE(parsed.apply.verifySeconds.value_or(-1), seconds);
        QCOMPARE(parsed.apply.check, check);
        QCOMPARE(parsed.apply.jobs, DefaultJobs);
    }

    // Without the flags the run is as it always was: no merge, one attempt.
    void mergeAndWaitAreOffUnlessAsked()
    {
        const CommandLine plain = parseCommandLine({"apply", "--profile", "p", "--device", "d"});
        QVERIFY(!plain.apply.merge);
        // waitSeconds is an optional, so "not asked" stays distinct from any number of seconds.
        // The value_or(-1) further down makes an absent value fail the comparison instead of being
        // dereferenced.
        QVERIFY(!plain.apply.waitSeconds);
        const CommandLine asked = parseCommandLine(
            {"apply", "--profile", "p", "--device", "d", "--merge", "--wait", "12"});
        QVERIFY(asked.apply.merge);
        QCOMPARE(asked.apply.waitSeconds.value_or(-1), 12);
        // Read keeps its wait in its own options, apart from those of apply, so it needs a check
        // of its own.
        QCOMPARE(parseCommandLine({"read", "d", "--wait", "3"}).read.waitSeconds.value_or(-1), 3);
    }

    // The window's file, protected password and link keys included.
    void readsAnIniProfileSavedByTheWindow()
    {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath("secret.key");
        // The password is protected with the same key file that loadIniProfile gets below. Only
        // then can it be turned back into clear text, equals sign included.
        const QString stored = platform::SecretStore(keyFile).protect("s3cret=pass");
        const QString path =
            writeFile(dir, "options.ini",
                      "[Other]\nAPN=not this one\n[config]\nlocatIP=192.168.1.201\nPort=4370\n"
                      "RadioButtonconnectconfig=1\napn = internet \nModemPassword=" +
                          stored.toUtf8() + "\n; a comment=with equals\nodd line\nAPN=second\n");
        // The content packs several rules into one file. The section is found as "[config]" and
        // the key as "apn", so case is ignored, and blanks around key and value are dropped. APN
        // under [Other] does not count, and of the two in the section the first wins over
        // "second". The comment is skipped although it holds an equals sign, and so is the line
        // without one.
        const ProfileLoad loaded = loadIniProfile(path, keyFile);
        QVERIFY2(loaded.profile, qPrintable(loaded.error));
        Profile expected;
        expected.insert("APN", "internet");
        expected.insert("ModemPassword", "s3cret=pass");
        // The comparison is of the whole profile, so it also proves what is absent: locatIP, Port
        // and RadioButtonconnectconfig are known keys, accepted without an error but left out of
        // the result.
        QCOMPARE(*loaded.profile, expected);
    }

    void refusesBadIniProfiles_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("foreignKey");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing file") << QByteArray() << false << "No such file";
        QTest::newRow("unknown key")
            << QByteArray("[Config]\nAPNN=x\n") << false << "unknown key 'APNN'";
        // The content stops after the equals sign on purpose: the test appends a password
        // protected under a different key file. Loading must then fail and name the key, not hand
        // the stored text on as if it were the password.
        QTest::newRow("password of another user")
            << QByteArray("[Config]\nModemPassword=") << true << "ModemPassword";
    }

    void refusesBadIniProfiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, foreignKey);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // The path starts out naming a file that does not exist and is replaced only when the row
        // has content. The check at the end, that the error names the path, thus covers the
        // missing file too.
        QString path = dir.filePath("absent.ini");
        if (!content.isEmpty()) {
            if (foreignKey)
                content += platform::SecretStore(dir.filePath("other.key")).protect("x").toUtf8();
            path = writeFile(dir, "options.ini", content);
        }
        const ProfileLoad loaded = loadIniProfile(path, dir.filePath("mine.key"));
        QVERIFY(!loaded.profile);
        QVERIFY2(loaded.error.contains(error), qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(path), qPrintable(loaded.error));
    }

    void readsJsonProfiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::addColumn<QString>("apn");
        // Numbers are accepted where the field holds a number, as with RedialCount and ~MODEM, and
        // a text is fine there too. Port is a link key: it is accepted and then dropped, as in an
        // INI profile, which the test checks with its last line.
        QTest::newRow("texts and numbers")
            << QByteArray(R"({"APN":"cmnet","RedialCount":3,"~MODEM":2,"Port":"1"})") << ""
            << "cmnet";
        QTest::newRow("unknown key")
            << QByteArray(R"({"APN":"x","Apn2":"y"})") << "unknown key 'Apn2'"
            << "";
        // JSON keys must match in case, unlike the INI loader, which takes "apn" for APN.
        QTest::newRow("keys are exact") << QByteArray(R"({"apn":"x"})") << "unknown key 'apn'"
                                        << "";
        QTest::newRow("number for a text") << QByteArray(R"({"APN":5})") << "APN: must be a text"
                                           << "";
        // A fraction is refused, not rounded: 2.5 must become neither 2 nor 3 redials.
        QTest::newRow("fraction") << QByteArray(R"({"RedialCount":2.5})") << "RedialCount: must be"
                                  << "";
        QTest::newRow("boolean") << QByteArray(R"({"~AuthServer":true})") << "~AuthServer: must be"
                                 << "";
        QTest::newRow("null") << QByteArray(R"({"APN":null})") << "APN: must be"
                              << "";
        QTest::newRow("array") << QByteArray(R"([{"APN":"x"}])") << "one object"
                               << "";
        QTest::newRow("not JSON") << QByteArray("APN=x") << "not JSON"
                                  << "";
    }

    void readsJsonProfiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QFETCH(QString, apn);
        // The buffer takes the place of standard input: the name "-" makes loadProfile read from
        // the device it is handed. It has to be open for reading before the call. It works on the
        // local json array directly, so that array must outlive it.
        QBuffer input(&json);
        input.open(QIODevice::ReadOnly);
        QTemporaryDir dir;
        const ProfileLoad loaded = loadProfile("-", dir.filePath("key"), input);
        if (!error.isEmpty()) {
            QVERIFY(!loaded.profile);
            QVERIFY2(loaded.error.contains(error), qPrintable(loaded.error));
            return;
        }
        QVERIFY2(loaded.profile, qPrintable(loaded.error));
        QCOMPARE(loaded.profile->value("APN"), apn);
        QVERIFY(!loaded.profile->contains("Port"));
    }

    void readsInventories_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::addColumn<int>("rows");

        // Five lines follow the header's, and three are devices: the blank one is skipped. Line
        // ends may be CRLF or a bare LF. The two com2 rows share a wire but have the numbers 7 and
        // 8, so they count as different devices.
        QTest::newRow("devices, names, numbers, overrides")
            << QByteArray("device,device_number,name,ModemUserName,ModemPassword\r\n"
                          "127.0.1.1,,\"Gate, north\",sim1,\"p\"\"w\"\r\n"
                          "\n"
                          "com2,7,,,\r\n"
                          "com2,8,,,\r\n")
            << "" << 3;
        QTest::newRow("device column alone")
            << QByteArray("device\n127.0.1.1\n127.0.1.2:4371\n") << "" << 2;
        QTest::newRow("no header") << QByteArray("") << "line 1: no header" << 0;
        QTest::newRow("no device column")
            << QByteArray("name\nx\n") << "line 1: the header has no \"device\" column" << 0;
        QTest::newRow("unknown column") << QByteArray("device,name,colour\n1.2.3.4,a,red\n")
                                        << "line 1 column 3: unknown column 'colour'" << 0;
        QTest::newRow("column twice")
            << QByteArray("device,APN,APN\n") << "line 1 column 3: column 'APN' appears twice" << 0;
        QTest::newRow("bad device") << QByteArray("name,device\nok,1.2.3.4\nbad,1.2.3\n")
                                    << "line 3 column 2: '1.2.3'" << 0;
        QTest::newRow("device path with a zero")
            << QByteArray("device\n/dev/ttyS0\n\"/dev/ttyS0\0x\"\n", 33)
            << "line 3 column 1: '/dev/ttyS0" << 0;
        QTest::newRow("bad device number") << QByteArray("device,device_number\n1.2.3.4,70000\n")
                                           << "line 2 column 2: '70000'" << 0;
        // The fault belongs to the row as a whole, so the message names a line but no column. A
        // row must have as many fields as the header; a value left out still needs its comma.
        QTest::newRow("short row") << QByteArray("device,name\n1.2.3.4\n")
                                   << "line 2: 1 fields where the header has 2" << 0;
        QTest::newRow("stray quote")
            << QByteArray("device,name\n1.2.3.4,a\"b\n") << "line 2 column 2: a double quote" << 0;
        QTest::newRow("open quote") << QByteArray("device,name\n1.2.3.4,\"ab\n")
                                    << "line 2 column 2: a quoted field is not closed" << 0;
        QTest::newRow("listed twice")
            << QByteArray("device\n127.0.1.1\n127.0.1.2\n127.000.001.001:4370\n")
            << "line 4 column 1: device 127.000.001.001:4370 is listed twice (first on line 2)"
            << 0;
        // Here the text differs in case and baud, yet both rows mean the same wire and number 3.
        // Duplicates are judged by what a device is, not by how it is written.
        QTest::newRow("same serial device twice")
            << QByteArray("device,device_number\ncom2,3\nCOM2:9600,3\n") << "line 3 column 1" << 0;
        QTest::newRow("quoted line break keeps the line count")
            << QByteArray("device,name\n1.2.3.4,\"two\nlines\"\n1.2.3,x\n") << "line 4 column 1"
            << 0;
    }

    void readsInventories()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        QFETCH(int, rows);
        // As with com3 above, a variable for com2 could move that device to another path, so it is
        // cleared to make the rows independent of the environment.
        qunsetenv("COMMPRO_COM2");
        QTemporaryDir dir;
        const InventoryLoad loaded = parseInventory(csv, "fleet.csv", 1, dir.filePath("key"));
        if (!error.isEmpty()) {
            QVERIFY(!loaded.rows);
            // The prefix is part of the check: each error must start its position with the name
            // given to parseInventory, so that the user knows which file to open.
            QVERIFY2(loaded.error.contains("inventory fleet.csv " + error),
                     qPrintable(loaded.error));
            return;
        }
        QVERIFY2(loaded.rows, qPrintable(loaded.error));
        QCOMPARE(loaded.rows->size(), rows);
    }

    void inventoryRowsCarryTheirValues()
    {
        QTemporaryDir dir;
        const QByteArray csv = "device,device_number,name,ModemUserName,ModemPassword\n"
                               "127.0.1.1,,\"Gate, north\",sim1,\"p\"\"w\"\n"
                               "com2,7,,,\n";
        // The 4 is the device number for rows whose cell is empty. The first row therefore gets 4,
        // while the second keeps its own 7.
        const InventoryLoad loaded = parseInventory(csv, "fleet.csv", 4, dir.filePath("key"));
        QVERIFY2(loaded.rows, qPrintable(loaded.error));
        const InventoryRow& first = loaded.rows->at(0);
        QCOMPARE(first.line, 2);
        QCOMPARE(first.name, QString("Gate, north"));
        QCOMPARE(first.deviceNumber, std::uint16_t(4));
        QCOMPARE(first.overrides.value("ModemUserName"), QString("sim1"));
        // In the CSV the value is "p""w": the outer quotes delimit the field and the doubled one
        // stands for a single quote, which leaves p"w.
        QCOMPARE(first.overrides.value("ModemPassword"), QString("p\"w"));
        const InventoryRow& second = loaded.rows->at(1);
        QCOMPARE(second.deviceNumber, std::uint16_t(7));
        QVERIFY(second.overrides.isEmpty()); // empty cells keep the profile's values
    }

    // Each of the page's checks stops a profile with its own words and the
    // key it concerns; a passing profile gets its server address normalised.
    void checksProfiles_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error"); // empty: passes

        // This is the least that passes with the modem on. It does not mention ~AuthServer, so a
        // profile without that key counts as server off.
        const QStringList base = {"~MODEM=2", "RedialTimeInterval=5", "RedialCount=3",
                                  "ModemDialNumber=*99#"};
        // Removes one key from the base, which tests its absence, or makes room for a bad value
        // that the row then adds. The equals sign in the prefix keeps a key from also matching a
        // longer one that begins with the same letters.
        const auto without = [&](const QString& key) {
            QStringList lines;
            for (const QString& line : base)
                if (!line.startsWith(key + "="))
                    lines << line;
            return lines;
        };
        // Each list builds on the one before and stops just short of the next required field. The
        // server list lacks an address, and byName selects type 4, which asks for Auth_DNS and
        // then Auth_URL in place of AuthServerIP. A row therefore reaches exactly the check it is
        // named for, because the first failure is the one reported.
        const QStringList server = base + QStringList{"~AuthServer=1", "AutoUPLogTime=60"};
        const QStringList byName = server + QStringList{"RadioButtonAuthServerIPType=4"};

        QTest::newRow("passes") << base << "";
        QTest::newRow("1 dial number blank")
            << without("ModemDialNumber") + QStringList{"ModemDialNumber= "}
            << "ModemDialNumber: DialNumber can not be null,you must input it,please!";
        QTest::newRow("2 redial interval missing")
            << without("RedialTimeInterval")
            << "RedialTimeInterval: RedialTimeInterval not be null,you must input it,please!";
        QTest::newRow("3 redial count missing")
            << without("RedialCount")
            << "RedialCount: RedialCount can not be null,you must input it,please!";
        // Two things are wrong here, and the missing count must be reported although the interval
        // comes first in the profile. The checks for missing values run before those that read the
        // numbers, so their order is part of the behaviour.
        QTest::newRow("3 redial count missing, interval no number")
            << QStringList{"~MODEM=2", "RedialTimeInterval=5m", "ModemDialNumber=*99#"}
            << "RedialCount: RedialCount can not be null,you must input it,please!";
        QTest::newRow("4 redial interval 0")
            << without("RedialTimeInterval") + QStringList{"RedialTimeInterval=0"}
            << "RedialTimeInterval: RedialTimeInterval is between 1 minute and 60 minute";
        QTest::newRow("4 redial interval no number")
            << without("RedialTimeInterval") + QStringList{"RedialTimeInterval=5m"}
            << "RedialTimeInterval: '5m' is not a valid integer value";
        QTest::newRow("5 redial count 11") << without("RedialCount") + QStringList{"RedialCount=11"}
                                           << "RedialCount: RedialCount is between 10 and  1 ";
        QTest::newRow("6 upload period missing")
            << base + QStringList{"~AuthServer=1"}
            << "AutoUPLogTime: AutoUPLogTime can not be null,you must input it,please!";
        QTest::newRow("7 upload period 0") << base + QStringList{"~AuthServer=1", "AutoUPLogTime=0"}
                                           << "AutoUPLogTime: AutoUPLogTime must bigger than 0";
        QTest::newRow("7 upload period no number")
            << base + QStringList{"~AuthServer=1", "AutoUPLogTime=x"}
            << "AutoUPLogTime: 'x' is not a valid integer value";
        QTest::newRow("8 server address missing") << server << "AuthServerIP: not Set IPaddress!";
        QTest::newRow("9 server address field above 255")
            << server + QStringList{"AuthServerIP=1.2.3.300"}
            << "AuthServerIP: Ip is error ,please reimport!";
        // An empty group and a group above 255 are both refused, but each has its own wording, so
        // they must not be merged into one check.
        QTest::newRow("9 server address with a field empty")
            << server + QStringList{"AuthServerIP=1..3.4"}
            << "AuthServerIP: Ip is vice,please reimport!";
        QTest::newRow("10 dns address missing") << byName << "Auth_DNS: DNSIP not null";
        QTest::newRow("11 dns address no number") << byName + QStringList{"Auth_DNS=a.b.c.d"}
                                                  << "Auth_DNS: Ip is error ,please reimport!";
        QTest::newRow("12 url missing")
            << byName + QStringList{"Auth_DNS=8.8.4.4"} << "Auth_URL: URL  not null";
        QTest::newRow("list position no number")
            << base + QStringList{"ConnectMODEM=Y"}
            << "ConnectMODEM: 'Y' is not a valid integer value";
        // The period and address would each fail if the server were on. With ~AuthServer=0 they
        // must not even be parsed, so stale values cannot block a profile.
        QTest::newRow("server off: its fields are not read")
            << base + QStringList{"~AuthServer=0", "AutoUPLogTime=x", "AuthServerIP=bad"} << "";
    }

    void checksProfiles()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        Profile profile;
        // The first part is the text before the first equals sign and the second is everything
        // after it, so a value could itself contain one. Blanks are kept, which the row with the
        // dial number of a single blank relies on.
        for (const QString& line : lines)
            profile.insert(line.section('=', 0, 0), line.section('=', 1));
        const FieldsLoad checked = checkedFields(profile);
        if (error.isEmpty()) {
            QVERIFY2(checked.fields, qPrintable(checked.error));
            return;
        }
        QVERIFY(!checked.fields);
        // The whole message is compared here, not just a part, so key, punctuation and the odd
        // double blanks in the texts are all fixed by the table.
        QCOMPARE(checked.error, error);
    }

    // What "&Set" does after its checks: the address in plain form.
    void normalisesTheServerAddress_data()
    {
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("by address") << "3"
                                    << "10.1.2.3";
        QTest::newRow("by dns") << "4"
                                << "8.8.4.4";
    }

    void normalisesTheServerAddress()
    {
        QFETCH(QString, typeKey);
        QFETCH(QString, normalised);
        // Both addresses are filled in, so only the type decides which is normalised: 3 takes
        // AuthServerIP and 4 takes Auth_DNS. In "010. 01.002.003" the blank and the leading zeros
        // go, which gives 10.1.2.3.
        Profile profile{{"~MODEM", "2"},
                        {"RedialTimeInterval", "5"},
                        {"RedialCount", "3"},
                        {"ModemDialNumber", "*99#"},
                        {"~AuthServer", "1"},
                        {"AutoUPLogTime", "60"},
                        {"AuthServerIP", "010. 01.002.003"},
                        {"Auth_DNS", "008.008.004.004"},
                        {"Auth_URL", "u"},
                        {"RadioButtonAuthServerIPType", typeKey}};
        const FieldsLoad checked = checkedFields(profile);
        QVERIFY2(checked.fields, qPrintable(checked.error));
        QCOMPARE(checked.fields->normalisedServerAddress, normalised);
        // The typed text stays as it was, blank included, and comes from AuthServerIP even in the
        // row where the DNS address is the one normalised.
        QCOMPARE(checked.fields->serverAddressTyped, QString("010. 01.002.003"));
    }

    void fitsJobsUnderTheFilesLimit_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<qlonglong>("limit");
        QTest::addColumn<int>("jobs");
        QTest::newRow("plenty") << 1000 << 1048576LL << 1000;
        // Each job is reckoned at one descriptor beyond a fixed reserve, so a limit of 1024 leaves
        // 1024 less ReservedDescriptors. In the next row the limit of 8 is too small for that sum,
        // yet one job must remain or nothing would run.
        QTest::newRow("the usual soft limit") << 1000 << 1024LL << 1024 - ReservedDescriptors;
        QTest::newRow("tiny limit still runs one") << 16 << 8LL << 1;
    }

    void fitsJobsUnderTheFilesLimit()
    {
        QFETCH(int, wanted);
        QFETCH(qlonglong, limit);
        QFETCH(int, jobs);
        const FilesForJobs fit = jobsUnderLimit(wanted, limit);
        QCOMPARE(fit.jobs, jobs);
        // The flag must be set exactly when fewer jobs are granted than were wanted, so it stays
        // false when the limit leaves enough room.
        QCOMPARE(fit.reduced, jobs < wanted);
    }

    // Jobs on one wire never overlap; jobs on different wires do run side by
    // side, up to the number of workers.
    void poolKeepsOneLinkPerWire()
    {
        std::mutex mutex;
        std::set<QString> busy;
        std::atomic<int> running{0};
        std::atomic<int> mostRunning{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> done{0};
        QList<WireJob> jobs;
        for (int i = 0; i < 40; ++i) {
            // Forty jobs share ten wires, four to each, and neighbours in the list always have
            // different wires.
            const QString wire = QStringLiteral("wire %1").arg(i % 10);
            // The wire is captured by value because the loop variable is gone before the job runs.
            // The counters are captured by reference, which is sound only because runOnWorkers
            // returns after the last job has finished.
            jobs << WireJob{wire, [&, wire] {
                                {
                                    const std::lock_guard lock(mutex);
                                    // The set holds the wires in use at this moment. If the
                                    // insertion finds the wire already there, another job is still
                                    // on it, and that is the overlap the pool must prevent.
                                    if (!busy.insert(wire).second)
                                        ++overlaps;
                                }
                                const int now = ++running;
                                int seen = mostRunning.load();
                                // Raises the recorded maximum without a lock. When the exchange
                                // fails, seen is reloaded with the current value: with now at 4
                                // and seen at 2, another thread may store 5 first, and then 4 > 5
                                // ends the loop without lowering the maximum.
                                while (now > seen &&
                                       !mostRunning.compare_exchange_weak(seen, now)) {
                                }
                                // The pause keeps the wire busy long enough for other workers to
                                // start. With jobs that end at once, an overlap could go unnoticed
                                // and the check for parallel running could fail by chance.
                                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                --running;
                                {
                                    // The wire must be released before the job returns, since the
                                    // pool may start the next job on it straight after. Releasing
                                    // it later would count overlaps that never happened.
                                    const std::lock_guard lock(mutex);
                                    busy.erase(wire);
                                }
                                ++done;
                            }};
        }
        // Sixty-four workers are allowed but only ten wires exist, and a wire carries one job at a
        // time, so an eleventh worker would have nothing to do.
        const PoolRun run = runOnWorkers(jobs, 64);
        QCOMPARE(done.load(), 40);
        QCOMPARE(overlaps.load(), 0);
        QCOMPARE(run.workersWanted, 10); // no more workers than wires
        QCOMPARE(run.workersStarted, 10);
        QVERIFY(mostRunning.load() > 1);
        QVERIFY(mostRunning.load() <= 10);
    }

    void workerStacksAreDisjointWithTheRoomAskedFor_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bytesEach");
        // The sizes are chosen to force rounding: one byte, then 65537 bytes, which is one more
        // than a multiple of the usual page sizes. The last row uses the pool's real stack size
        // for 64 workers.
        QTest::newRow("one, less than a page") << 1 << 1;
        QTest::newRow("a few, not page-sized") << 3 << (64 << 10) + 1;
        QTest::newRow("many, the pool's size") << 64 << int(workerStackBytes());
    }

    void workerStacksAreDisjointWithTheRoomAskedFor()
    {
        QFETCH(int, count);
        QFETCH(int, bytesEach);
        const platform::WorkerStacks stacks{std::size_t(count), std::size_t(bytesEach)};
        QVERIFY(stacks.valid());
        QCOMPARE(stacks.count(), std::size_t(count));
        // The stack may be larger than asked but not smaller, as sizes are rounded up. The loop
        // below therefore works with stackBytes() and not with the requested size.
        QVERIFY(stacks.stackBytes() >= std::size_t(bytesEach));
        const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
        for (int i = 0; i < count; ++i) {
            const auto low = reinterpret_cast<std::uintptr_t>(stacks.stack(std::size_t(i)));
            QCOMPARE(low % page, std::uintptr_t(0));
            // Every byte of it can be written: nothing else lives there.
            std::memset(stacks.stack(std::size_t(i)), 0xA5, stacks.stackBytes());
            // Spans are half open: the second value is the first address past the stack, which
            // makes the gap to the next stack a plain subtraction.
            spans.emplace_back(low, low + stacks.stackBytes());
        }
        // Nothing promises that stacks are handed out in order of address. Once they are sorted,
        // comparing each with the one before is enough to show that no two overlap.
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i)
            // At least a guard page between neighbours.
            QVERIFY(spans[i].first >= spans[i - 1].second + page);
    }

    // Workers run on the pool's stacks under the batch policy; the caller
    // comes back with the policy it had.
    void poolWorkersUseTheirStacksAndTheBatchPolicy()
    {
        // The policy and priority are read before the pool runs, so the end of the test compares
        // with what this thread really had and not with an assumed default.
        int callerPolicy = -1;
        sched_param callerParameters{};
        QCOMPARE(pthread_getschedparam(pthread_self(), &callerPolicy, &callerParameters), 0);

        constexpr int Workers = 8;
        std::mutex mutex;
        std::set<std::uintptr_t> stackAddresses;
        std::atomic<int> batch{0};
        std::atomic<int> started{0};
        QList<WireJob> jobs;
        for (int i = 0; i < Workers; ++i)
            jobs << WireJob{QStringLiteral("wire %1").arg(i), [&] {
                                // The thread's own stack as its attributes give it: a
                                // local's address would not do, as a sanitizer may keep
                                // locals elsewhere.
                                void* stack = nullptr;
                                std::size_t stackSize = 0;
                                pthread_attr_t attributes;
                                // This GNU call fills the attributes with the running thread's
                                // actual stack, and pthread_attr_getstack gives its lowest
                                // address. The attributes may own memory, so they are destroyed
                                // after use. Should the call fail, the address stays null, and
                                // several such threads would leave the set below too small.
                                if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
                                    pthread_attr_getstack(&attributes, &stack, &stackSize);
                                    pthread_attr_destroy(&attributes);
                                }
                                {
                                    const std::lock_guard lock(mutex);
                                    stackAddresses.insert(reinterpret_cast<std::uintptr_t>(stack));
                                }
                                // The comparison adds 1 or 0, so the total equals the number of
                                // workers only if each ran under the batch policy. On Linux the
                                // argument 0 means the calling thread.
                                batch += sched_getscheduler(0) == SCHED_BATCH;
                                // Held until all have started: each job on a thread of its own.
                                ++started;
                                // Waiting keeps a quick worker from taking a second job, which
                                // would put one stack address in the set twice. The wait is
                                // bounded at 2000 rounds of a millisecond, about two seconds, so a
                                // pool that starts too few threads fails the checks below instead
                                // of hanging.
                                for (int wait = 0; wait < 2000 && started.load() < Workers; ++wait)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            }};
        const PoolRun run = runOnWorkers(jobs, Workers);
        QCOMPARE(run.workersStarted, Workers);
        QCOMPARE(batch.load(), Workers);
        QCOMPARE(int(stackAddresses.size()), Workers);
        // Their stacks all lie within the pool's one region.
        const std::uintptr_t span = *stackAddresses.rbegin() - *stackAddresses.begin();
        // The span runs from the lowest stack's start to the highest one's start, which is seven
        // strides for eight workers. Allowing eight strides, each a stack plus 8192 bytes for
        // guard and rounding, leaves some slack, while stacks allocated far apart would exceed it.
        QVERIFY(span < std::uintptr_t(Workers) * (workerStackBytes() + 2 * 4096));

        int policyAfter = -1;
        sched_param parametersAfter{};
        QCOMPARE(pthread_getschedparam(pthread_self(), &policyAfter, &parametersAfter), 0);
        QCOMPARE(policyAfter, callerPolicy);
        QCOMPARE(parametersAfter.sched_priority, callerParameters.sched_priority);
    }

    // The name and the verification outcome are left unset on purpose, to show how a line presents
    // what is not known.
    void reportLinesCarryTheFields()
    {
        DeviceResult result;
        result.device = "127.0.1.9";
        result.status = DeviceStatus::Failed;
        result.changedKeys = {"APN", "ModemPassword"};
        result.failedKeys = {"APN"};
        result.diff = {{"APN", "old", "new"}};
        result.errorMessage = "Set fail!";
        result.durationMs = 1234;

        const QByteArray line = reportLine(result, true);
        QVERIFY(line.endsWith('\n'));
        // One result is one line, so a report can be read line by line. The only line feed allowed
        // is the one at the end.
        QCOMPARE(line.count('\n'), 1);
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        QCOMPARE(object.value("device").toString(), QString("127.0.1.9"));
        // The key must be present with a null value. For a missing key QJsonObject gives an
        // undefined value, and isNull() is false for that.
        QVERIFY(object.value("name").isNull());
        QCOMPARE(object.value("status").toString(), QString("failed"));
        QCOMPARE(object.value("failed_keys").toArray().size(), 1);
        QCOMPARE(object.value("diff").toObject().value("APN").toObject().value("after").toString(),
                 QString("new"));
        QVERIFY(object.value("verified").isNull());
        QCOMPARE(object.value("error").toObject().value("message").toString(),
                 QString("Set fail!"));
        QCOMPARE(object.value("duration_ms").toInt(), 1234);
        // The second argument decides about the diff. Without it the key is left out altogether
        // and is not null, unlike name and verified above.
        QVERIFY(!QJsonDocument::fromJson(reportLine(result, false)).object().contains("diff"));
    }
};

// Supplies a main() with a QCoreApplication, so the tests need no display. The class is defined in
// a .cpp file, so its moc output has to be included below it or the meta-object would be missing
// at link time.
QTEST_GUILESS_MAIN(CliInputTest)
#include "tst_cli_input.moc"
