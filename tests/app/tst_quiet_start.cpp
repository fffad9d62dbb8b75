// SPDX-License-Identifier: GPL-3.0-or-later
// A normal start of the program writes nothing to standard error: started
// offscreen with a home of its own, left until it has settled, closed, and
// its standard error read.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace
{

// Lines the platform itself writes and the program cannot help: the
// offscreen platform cannot pass a window's size limits on.
const QStringList EnvironmentLines = {
    QStringLiteral("This plugin does not support propagateSizeHints()"),
};

struct ProcessSample {
    bool allThreadsSleep = true;
    qulonglong cpuTicks = 0;
};

// Whether every thread of the process waits, and the CPU time it has used.
ProcessSample sample(qint64 pid)
{
    ProcessSample result;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile stat(proc + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return {false, 0};
    // Fields after the command's closing parenthesis: state is the first,
    // user and system time the 12th and 13th.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 12)
        result.cpuTicks = fields.at(11).toULongLong() + fields.at(12).toULongLong();
    for (const QString& task :
         QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile taskStat(proc + QStringLiteral("/task/") + task + QStringLiteral("/stat"));
        if (!taskStat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray taskLine = taskStat.readAll();
        if (taskLine.mid(taskLine.lastIndexOf(')') + 2, 1) != "S")
            result.allThreadsSleep = false;
    }
    return result;
}

// Settled: every thread waiting and no CPU time used for half a second. A
// thread that waits for its turn on a busy machine is runnable, not waiting,
// so a slow start is never taken for a finished one.
bool waitUntilSettled(const QProcess& process, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    int quietSamples = 0;
    qulonglong lastTicks = 0;
    while (clock.elapsed() < limitMs && process.state() == QProcess::Running) {
        QTest::qWait(100);
        const ProcessSample now = sample(process.processId());
        quietSamples = now.allThreadsSleep && now.cpuTicks == lastTicks ? quietSamples + 1 : 0;
        lastTicks = now.cpuTicks;
        if (quietSamples >= 5)
            return true;
    }
    return false;
}

} // namespace

class QuietStartTest : public QObject
{
    Q_OBJECT

  private slots:
    void normalStartWritesNothingToStandardError();
    void helpAndVersionAnswerWithoutAWindow_data();
    void helpAndVersionAnswerWithoutAWindow();
};

void QuietStartTest::normalStartWritesNothingToStandardError()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_LOGGING_RULES", "QT_DEBUG_PLUGINS"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(QUILLON_PROGRAM), {});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    const bool settled = waitUntilSettled(program, 60000);
    const bool running = program.state() == QProcess::Running;
    // The window is closed the way a session ends a program.
    if (running)
        ::kill(pid_t(program.processId()), SIGTERM);
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    QVERIFY2(running, "the program ended by itself");
    QVERIFY2(settled, "the program did not settle within a minute");

    QStringList written;
    for (const QString& line : QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n'))
        if (!line.isEmpty() && !EnvironmentLines.contains(line))
            written << line;
    QVERIFY2(written.isEmpty(), qPrintable(written.join(u'\n')));
}

void QuietStartTest::helpAndVersionAnswerWithoutAWindow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("firstLine");
    const QString version = QStringLiteral("quillon " QUILLON_VERSION);
    QTest::newRow("--help") << "--help"
                            << "Usage: quillon [--help | --version]";
    QTest::newRow("-h") << "-h"
                        << "Usage: quillon [--help | --version]";
    QTest::newRow("--version") << "--version" << version;
    QTest::newRow("-V") << "-V" << version;
}

// Without any display: the answer needs none, and no window opens to wait
// for a close.
void QuietStartTest::helpAndVersionAnswerWithoutAWindow()
{
    QFETCH(QString, option);
    QFETCH(QString, firstLine);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLON_PROGRAM), {option});
    QVERIFY2(program.waitForFinished(10000), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()).section(u'\n', 0, 0),
             firstLine);
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(QuietStartTest)
#include "tst_quiet_start.moc"
