// SPDX-License-Identifier: GPL-3.0-or-later
// The programs that hold secrets (the window's saved password, a profile's
// password) are not dumpable: no core file and no attaching process of the
// same user can carry a password out. The kernel shows it as the owner of
// /proc/PID/status: root for a process that is not dumpable, the process's
// own user otherwise. A test run by root starts the program as another user
// so that the two can be told apart, from a copy that user may start (the
// build may sit in a folder closed to others).

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "program_copy.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr uid_t Nobody = 65534;

uid_t ownerOf(const QString& path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

} // namespace

class SecretProcessesTest : public QObject
{
    Q_OBJECT

  private slots:
    void notDumpable_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // Waits for its profile on standard input, which the test keeps open.
        QTest::newRow("quillon-cli")
            << QStringLiteral(QUILLON_CLI_PATH)
            << QStringList{"apply", "--profile", "-", "--device", "127.0.0.1:9"};
        QTest::newRow("quillon") << QStringLiteral(QUILLON_APP_PATH) << QStringList{};
    }

    void notDumpable()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);

        const bool root = ::geteuid() == 0;
        QTemporaryDir home;
        QVERIFY(home.isValid());
        if (root)
            QCOMPARE(::chown(QFile::encodeName(home.path()).constData(), Nobody, Nobody), 0);

        std::unique_ptr<test_support::ProgramCopy> copy;
        if (root) {
            copy = std::make_unique<test_support::ProgramCopy>(program);
            if (!copy->isValid())
                QSKIP(qPrintable(copy->whyNot()));
            program = copy->program();
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (copy)
            environment = copy->environment(environment);
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        environment.insert("XDG_RUNTIME_DIR", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(environment);
        if (root)
            process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                    ::_exit(127);
            });
        process.start(program, arguments);
        QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));

        const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
        // Root from the moment the program has made itself not dumpable; a
        // dumpable one stays its user's for as long as it runs.
        QTRY_COMPARE_WITH_TIMEOUT(ownerOf(status), uid_t(0), 10000);
        QCOMPARE(process.state(), QProcess::Running);

        process.kill();
        QVERIFY(process.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(SecretProcessesTest)
#include "tst_secret_processes.moc"
