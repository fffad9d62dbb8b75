// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemActions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

namespace
{

// Part of every process name the test signals, different in every run, so
// that even a run outside a PID namespace of its own can never reach a
// process of another run (or anything else on the host).
const QString& runSuffix()
{
    static const QString suffix = QStringLiteral("-%1-%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::system()->bounded(1000000000));
    return suffix;
}

// "rscagent%1.dll" with this run's suffix in place of %1.
QString victimName(const QString& pattern)
{
    return pattern.arg(runSuffix());
}

// Set in the copy of this test that checks it survives its own name.
constexpr char SelfProbeVariable[] = "QUILLON_SELF_TERMINATION_PROBE";

// Our own victims: copies of sleep under the image names a row needs, so the
// test signals nothing it did not start.
class Victims
{
  public:
    bool start(const QStringList& imageNames)
    {
        if (!dir_.isValid())
            return false;
        for (const QString& imageName : imageNames) {
            const QString path = dir_.filePath(imageName);
            if (!QFile::copy(QStringLiteral("/bin/sleep"), path))
                return false;
            auto process = std::make_unique<QProcess>();
            process->start(path, {QStringLiteral("30")});
            if (!process->waitForStarted(5000))
                return false;
            processes_.push_back(std::move(process));
        }
        return true;
    }

    // Bounded: each victim gets a few seconds to go after its signal.
    bool allEnded()
    {
        for (auto& process : processes_) {
            if (!process->waitForFinished(5000))
                return false;
        }
        return true;
    }

    bool noneEnded()
    {
        for (auto& process : processes_) {
            if (process->state() != QProcess::Running || process->waitForFinished(200))
                return false;
        }
        return true;
    }

    ~Victims()
    {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

  private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

QString ownImageName()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

bool isExecutable(const QString& path, bool executable)
{
    return QFile::setPermissions(path, executable
                                           ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           : QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

class SystemActionsTest : public QObject
{
    Q_OBJECT

  private slots:
    void terminatesByImageName_data();
    void terminatesByImageName();
    void neverTerminatesItself();
    void selfTerminationProbe();
    void ipProgramByAbsolutePath_data();
    void ipProgramByAbsolutePath();
    void defaultIpProgramIsAbsolute();
    void scopedActionsSwapAndRestore();
};

void SystemActionsTest::terminatesByImageName_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("terminated");

    QTest::newRow("two matches, letter case ignored")
        << QStringList{victimName("rscagent%1.dll"), victimName("RSCAGENT%1.DLL")}
        << victimName("rscagent%1.dll") << true;
    QTest::newRow("name in mixed case")
        << QStringList{victimName("rscagent%1.dll")} << victimName("RscAgent%1.Dll") << true;
    QTest::newRow("no match leaves others running")
        << QStringList{victimName("rscagent%1.exe")} << victimName("rscagent%1.dll") << false;
}

void SystemActionsTest::terminatesByImageName()
{
    QFETCH(QStringList, images);
    QFETCH(QString, name);
    QFETCH(bool, terminated);

    Victims victims;
    QVERIFY(victims.start(images));
    QCOMPARE(platform::terminateProcessesByImageName(name), terminated);
    if (terminated)
        QVERIFY(victims.allEnded());
    else
        QVERIFY(victims.noneEnded());
}

// A copy of this test under a name of this run's own asks to terminate its
// own image name; the copy of the test itself is never signalled, and no
// other process of that name can exist.
void SystemActionsTest::neverTerminatesItself()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(victimName("selfprobe%1"));
    QVERIFY(QFile::copy(QStringLiteral("/proc/self/exe"), copy));
    QVERIFY(isExecutable(copy, true));

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(SelfProbeVariable), QStringLiteral("1"));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(copy, {QStringLiteral("selfTerminationProbe")});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
}

// Runs only in the copy that neverTerminatesItself() starts.
void SystemActionsTest::selfTerminationProbe()
{
    if (!qEnvironmentVariableIsSet(SelfProbeVariable))
        QSKIP("runs in the copy started by neverTerminatesItself()");
    const QString self = ownImageName();
    // Never under the test's own name, which other runs may share.
    QVERIFY(self.startsWith(QLatin1String("selfprobe")));
    // Reaching the next line at all shows the copy survived its own name.
    QVERIFY(!platform::terminateProcessesByImageName(self));
}

void SystemActionsTest::ipProgramByAbsolutePath_data()
{
    // Files made in a temporary directory: "exe" executable, "plain" not,
    // "dir" a directory; "missing" does not exist. "ip" stands for a bare
    // name that only a PATH search could resolve.
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first one present") << QStringList{"exe", "exe2"} << "exe";
    QTest::newRow("first one missing") << QStringList{"missing", "exe2"} << "exe2";
    QTest::newRow("first one not executable") << QStringList{"plain", "exe2"} << "exe2";
    QTest::newRow("first one a directory") << QStringList{"dir", "exe2"} << "exe2";
    QTest::newRow("none usable") << QStringList{"missing", "plain"} << "";
    QTest::newRow("bare name never searched in PATH") << QStringList{"ip"} << "";
}

void SystemActionsTest::ipProgramByAbsolutePath()
{
    QFETCH(QStringList, candidates);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name :
         {QStringLiteral("exe"), QStringLiteral("exe2"), QStringLiteral("plain")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        QVERIFY(isExecutable(file.fileName(), name != QLatin1String("plain")));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir")));
    // A PATH that would find an `ip` if the bare name were ever looked up.
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("exe")), dir.filePath(QStringLiteral("ip"))));
    QVERIFY(isExecutable(dir.filePath(QStringLiteral("ip")), true));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()));

    QStringList paths;
    for (const QString& candidate : candidates)
        paths << (candidate == QLatin1String("ip") ? candidate : dir.filePath(candidate));
    const QString chosen = platform::ipProgram(paths);
    qputenv("PATH", savedPath);

    QCOMPARE(chosen, expected.isEmpty() ? QString() : dir.filePath(expected));
}

void SystemActionsTest::defaultIpProgramIsAbsolute()
{
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    const QString chosen = platform::ipProgram();
    qputenv("PATH", savedPath);
    QVERIFY2(chosen.isEmpty() || chosen == QLatin1String("/usr/sbin/ip") ||
                 chosen == QLatin1String("/sbin/ip"),
             qPrintable(chosen));
}

void SystemActionsTest::scopedActionsSwapAndRestore()
{
    QStringList killed;
    int flushes = 0;
    {
        platform::ScopedSystemActions recorder({
            [&](const QString& name) {
                killed << name;
                return true;
            },
            [&] { ++flushes; },
        });
        QVERIFY(platform::systemActions().killProcessesByName(QStringLiteral("rscagent.dll")));
        // The recorder stands in: nothing on the host is flushed.
        platform::systemActions().flushArpCache();
    }
    QCOMPARE(killed, QStringList{QStringLiteral("rscagent.dll")});
    QCOMPARE(flushes, 1);

    using KillFunction = bool (*)(const QString&);
    const auto* restored = platform::systemActions().killProcessesByName.target<KillFunction>();
    QVERIFY(restored && *restored == &platform::terminateProcessesByImageName);
}

QTEST_GUILESS_MAIN(SystemActionsTest)
#include "tst_system_actions.moc"
