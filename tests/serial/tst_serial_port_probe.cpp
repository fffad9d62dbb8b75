// SPDX-License-Identifier: GPL-3.0-or-later
// The state of a serial device file as the connection page shows it, against
// pseudo-terminals and files of the test's own; the holders are processes the
// test starts and ends itself.

#include "lock_holder.h"
#include "program_copy.h"

#include "serial/SerialPortList.h"
#include "serial/SerialPortProbe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::SerialPortState;
using quillon::testing::LockHolder;
// Probes real device files: a test opens a pseudo-terminal, changes one thing about it, such as a
// lock, its mode bits or its open master side, and expects the reported state to follow. Reading
// of lock table lines is checked apart from that on made-up text, and reading of stable names on
// links in a temporary directory. Tests create their own terminals and directories, so they can
// run singly and in any order; noPermission() relies on this when it starts the program again for
// itself alone.
Q_DECLARE_METATYPE(SerialPortState)

namespace
{

// A pseudo-terminal whose slave side stands in for a serial adapter.
class PseudoTerminal
{
  public:
    // The slave can be opened once grantpt() and unlockpt() have both succeeded. If a step fails,
    // path_ stays empty and nothing is reported, so tests check path() before they use it.
    PseudoTerminal()
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = QString::fromLocal8Bit(ptsname(master_));
    }
    // Closing the master makes the slave's path disappear, so the object must live as long as its
    // path is to be usable.
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            close(master_);
    }
    // A copy would close the same descriptor a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    QString path() const { return path_; }

  private:
    int master_ = -1;
    QString path_;
};

} // namespace

class SerialPortProbeTest : public QObject
{
    Q_OBJECT

  private slots:
    void stateOfFile_data();
    void stateOfFile();
    void heldByAnotherProcess();
    void lockOfThisProcessIsNoHolder();
    void noPermission();
    void lockLines_data();
    void lockLines();
    void stableNamesOfDirectory();
};

void SerialPortProbeTest::stateOfFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<SerialPortState>("state");
    QTest::newRow("pseudo-terminal") << "pty" << SerialPortState::Usable;
    QTest::newRow("pseudo-terminal gone") << "closed pty" << SerialPortState::Absent;
    QTest::newRow("missing file") << "missing" << SerialPortState::Absent;
    QTest::newRow("missing directory") << "missing directory" << SerialPortState::Absent;
    QTest::newRow("regular file") << "file" << SerialPortState::NotSerial;
    QTest::newRow("directory") << "directory" << SerialPortState::NotSerial;
    // No branch of stateOfFile() handles this kind, so the path stays the empty string it starts
    // as.
    QTest::newRow("empty name") << "empty" << SerialPortState::Absent;
}

void SerialPortProbeTest::stateOfFile()
{
    QFETCH(QString, kind);
    QFETCH(SerialPortState, state);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Opened before `gone`, so it cannot take over the terminal number that `gone` frees, which
    // would bring the path back.
    PseudoTerminal terminal;
    QVERIFY(!terminal.path().isEmpty());
    QString path;
    if (kind == "pty") {
        path = terminal.path();
    } else if (kind == "closed pty") {
        // Destroyed at the end of this branch, before the probe runs; the copied path outlives it.
        PseudoTerminal gone;
        path = gone.path();
    } else if (kind == "missing") {
        path = dir.filePath("ttyUSB9");
    } else if (kind == "missing directory") {
        path = dir.filePath("serial/by-id/usb-Gone-if00-port0");
    } else if (kind == "file") {
        path = dir.filePath("notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == "directory") {
        path = dir.path();
    }
    QCOMPARE(platform::probeSerialPort(path), state);
}

void SerialPortProbeTest::heldByAnotherProcess()
{
    PseudoTerminal terminal;
    QVERIFY(!terminal.path().isEmpty());
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        QSKIP("flock (util-linux) is not installed");
    {
        // The inner block sets how long the holder lives: its end destroys the holder, after which
        // the port must become usable again.
        LockHolder holder(terminal.path());
        QVERIFY(holder.started());
        // The other process takes its lock in its own time, so the probe is repeated for up to
        // 5000 ms rather than asked once.
        QTRY_COMPARE_WITH_TIMEOUT(platform::probeSerialPort(terminal.path()),
                                  SerialPortState::InUse, 5000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(platform::probeSerialPort(terminal.path()), SerialPortState::Usable,
                              5000);
}

void SerialPortProbeTest::lockOfThisProcessIsNoHolder()
{
    // While the program's own link holds the line, the status line must not
    // call the program "another program".
    PseudoTerminal terminal;
    QVERIFY(!terminal.path().isEmpty());
    const int fd = open(QFile::encodeName(terminal.path()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    // LOCK_NB makes a conflict fail at once instead of blocking the test.
    QCOMPARE(flock(fd, LOCK_EX | LOCK_NB), 0);
    // The descriptor must still be open here: closing it drops the lock, and the check would then
    // prove nothing.
    QCOMPARE(platform::probeSerialPort(terminal.path()), SerialPortState::Usable);
    close(fd);
}

void SerialPortProbeTest::noPermission()
{
    if (geteuid() == 0) {
        // Root may open anything: run this same check as an unprivileged user.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("running as root and setpriv (util-linux) is not installed");
        // The build may sit in a folder closed to that user: it runs a copy.
        const test_support::ProgramCopy copy(QCoreApplication::applicationFilePath());
        if (!copy.isValid())
            QSKIP(qPrintable(copy.whyNot()));
        QProcess child;
        child.setProcessEnvironment(copy.environment(QProcessEnvironment::systemEnvironment()));
        // The child runs this one test under a user id other than 0, so it takes the path below
        // the block and does not start a further child.
        child.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), copy.program(),
                              QStringLiteral("noPermission")});
        QVERIFY(child.waitForFinished(30000));
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        // A skipped test also exits with 0, so the exit code alone does not show that the check
        // ran. The PASS line does; its spacing has to match QtTest's plain text output.
        QVERIFY2(output.contains("PASS   : SerialPortProbeTest::noPermission()"),
                 output.constData());
        // The parent is still root, and mode 0 does not shut root out, so the checks below would
        // fail for it.
        return;
    }
    PseudoTerminal terminal;
    QVERIFY(!terminal.path().isEmpty());
    // Shows that the terminal is usable beforehand, so that the later refusal comes from chmod().
    QCOMPARE(platform::probeSerialPort(terminal.path()), SerialPortState::Usable);
    QCOMPARE(chmod(QFile::encodeName(terminal.path()).constData(), 0), 0);
    QCOMPARE(platform::probeSerialPort(terminal.path()), SerialPortState::NoPermission);
}

void SerialPortProbeTest::lockLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("held");
    // The file: device 00:1a, inode 7; this process is 100.
    QTest::newRow("flock of another")
        << QByteArray("1: FLOCK  ADVISORY  WRITE 4242 00:1a:7 0 EOF") << true;
    QTest::newRow("record lock of another")
        << QByteArray("2: POSIX  ADVISORY  WRITE 4242 00:1a:7 0 EOF") << true;
    // An open-file lock belongs to no process and is listed with -1, so it counts as held by
    // another.
    QTest::newRow("open-file lock")
        << QByteArray("3: OFDLCK ADVISORY  READ  -1 00:1a:7 0 EOF") << true;
    QTest::newRow("own lock") << QByteArray("4: FLOCK  ADVISORY  WRITE 100 00:1a:7 0 EOF") << false;
    QTest::newRow("other inode") << QByteArray("5: FLOCK  ADVISORY  WRITE 4242 00:1a:8 0 EOF")
                                 << false;
    QTest::newRow("other device") << QByteArray("6: FLOCK  ADVISORY  WRITE 4242 00:1b:7 0 EOF")
                                  << false;
    // The arrow marks a request still waiting for the lock. It also adds a field, so the ones
    // after it move by one place.
    QTest::newRow("waiter") << QByteArray("7: -> FLOCK  ADVISORY  WRITE 4243 00:1a:7 0 EOF")
                            << false;
    QTest::newRow("garbage") << QByteArray("lease") << false;
}

void SerialPortProbeTest::lockLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, held);
    // 0 and 0x1a are the major and minor device numbers, which the line writes in hexadecimal as
    // 00:1a; then come the inode, 7, and this process, 100.
    QCOMPARE(platform::isLockOfOther(line, 0, 0x1a, 7, 100), held);
}

void SerialPortProbeTest::stableNamesOfDirectory()
{
    QTemporaryDir dir;
    PseudoTerminal first, second;
    QVERIFY(dir.isValid() && !first.path().isEmpty() && !second.path().isEmpty());
    const QString byId = dir.filePath(QStringLiteral("by-id"));
    QVERIFY(QDir().mkpath(byId));
    // B is created before A, so the order expected below, A then B, has to come from sorting by
    // name.
    QVERIFY(QFile::link(first.path(), byId + "/usb-B-if00-port0"));
    QVERIFY(QFile::link(second.path(), byId + "/usb-A-if00-port0"));
    // The target is never created, so this link dangles as it would for an unplugged adapter. It
    // has to be left out, which makes the count 2 and not 3.
    QVERIFY(QFile::link(dir.filePath("ttyUSB9"), byId + "/usb-Unplugged-if00-port0"));

    const QList<platform::StableDeviceName> names = platform::readStableDeviceNames(byId);
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.at(0).link, byId + "/usb-A-if00-port0");
    QCOMPARE(names.at(0).target, second.path());
    QCOMPARE(names.at(1).link, byId + "/usb-B-if00-port0");
    QCOMPARE(names.at(1).target, first.path());
    QVERIFY(platform::readStableDeviceNames(dir.filePath("none")).isEmpty());
}

// Creates a QCoreApplication without a GUI; noPermission() needs it for applicationFilePath().
QTEST_GUILESS_MAIN(SerialPortProbeTest)
#include "tst_serial_port_probe.moc"
