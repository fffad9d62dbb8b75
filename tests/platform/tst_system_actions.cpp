#include "platform/SystemActions.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

namespace
{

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

} // namespace

class SystemActionsTest : public QObject
{
    Q_OBJECT

  private slots:
    void terminatesByImageName_data();
    void terminatesByImageName();
    void neverTerminatesItself();
    void scopedActionsSwapAndRestore();
};

void SystemActionsTest::terminatesByImageName_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("terminated");

    QTest::newRow("two matches, letter case ignored")
        << QStringList{"rscagent.dll", "RSCAGENT.DLL"} << "rscagent.dll" << true;
    QTest::newRow("name in mixed case") << QStringList{"rscagent.dll"} << "RscAgent.Dll" << true;
    QTest::newRow("no match leaves others running")
        << QStringList{"rscagent.exe"} << "rscagent.dll" << false;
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

void SystemActionsTest::neverTerminatesItself()
{
    const QString self = ownImageName();
    QVERIFY(!self.isEmpty());
    // Reaching the next line at all shows the test survived its own name.
    QVERIFY(!platform::terminateProcessesByImageName(self));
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
