// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The packaged rule is asked for by argument, so the creation of the user's
// directory is exercised without a package build.
class TestSettingsLocation : public QObject
{
    Q_OBJECT

  private slots:
    void rule_data();
    void rule();
    void packagedCreatesPrivateDirectory();
    void packagedLeavesExistingDirectoryAlone();
};

void TestSettingsLocation::rule_data()
{
    QTest::addColumn<bool>("packaged");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expected");

    // Without packaging the config directory is ignored, even though it is known.
    QTest::newRow("unpacked copy keeps settings beside the executable")
        << false << "/home/u/.config"
        << "/opt/quillon/bin";
    QTest::newRow("package uses the user's config directory") << true << "/home/u/.config"
                                                              << "/home/u/.config/quillon";
    // The slash must not be doubled: the result is compared as text, not as a path.
    QTest::newRow("trailing slash of the config directory") << true << "/home/u/.config/"
                                                            << "/home/u/.config/quillon";
    // An empty config directory must not lead to "/quillon" at the root, so the rule falls back to
    // the executable's directory.
    QTest::newRow("package without a known config directory") << true << ""
                                                              << "/opt/quillon/bin";
}

void TestSettingsLocation::rule()
{
    QFETCH(bool, packaged);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);
    QCOMPARE(platform::settingsDirectoryFor(packaged, "/opt/quillon/bin", configHome), expected);
}

void TestSettingsLocation::packagedCreatesPrivateDirectory()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // A fresh account may not even have ~/.config yet.
    const QString configHome = home.path() + "/fresh/.config";
    // Set before the call below, which has to find the directory through it. The variable outlives
    // this test, so a test that depends on it sets its own value.
    qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());

    const QString dir = platform::settingsDirectory(true);

    QCOMPARE(dir, configHome + "/quillon");
    QFileInfo info(dir);
    QVERIFY(info.isDir());
    // Masks out the owner's bits and expects nothing to remain. Under the common umask 022 a
    // plainly created directory would be 0755 and fail here.
    QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                   QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());
    QVERIFY(info.isWritable());
}

void TestSettingsLocation::packagedLeavesExistingDirectoryAlone()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString dir = home.path() + "/quillon";
    QVERIFY(QDir().mkdir(dir));
    // Taken from the directory as mkdir() left it, whatever the umask, so that tightening it to
    // owner-only access would show up as a difference.
    const auto before = QFileInfo(dir).permissions();
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());

    // Here the temporary directory itself plays the config directory, hence no ".config" in the
    // expected path.
    QCOMPARE(platform::settingsDirectory(true), dir);
    QCOMPARE(QFileInfo(dir).permissions(), before);
}

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
