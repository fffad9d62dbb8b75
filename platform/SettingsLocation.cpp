// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsLocation.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform
{

namespace
{

void createPrivateDirectory(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    // The parent may be missing on a fresh account; only our own directory
    // needs to be private.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failure here is not reported: the first write to a settings file
    // then fails and names the path, which tells the user more.
    QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString settingsDirectoryFor(bool packaged, const QString& exeDir, const QString& configHome)
{
    if (!packaged || configHome.isEmpty())
        return exeDir;
    return QDir::cleanPath(configHome + QStringLiteral("/quillon"));
}

bool settingsInUserConfig()
{
#ifdef QUILLON_SETTINGS_IN_USER_CONFIG
    return true;
#else
    return false;
#endif
}

QString settingsDirectory()
{
    return settingsDirectory(settingsInUserConfig());
}

QString settingsDirectory(bool packaged)
{
    const QString configHome =
        packaged ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 : QString();
    const QString dir = settingsDirectoryFor(packaged, executableDirectory(), configHome);
    if (packaged)
        createPrivateDirectory(dir);
    return dir;
}

QString historyDirectoryFor(bool packaged, const QString& exeDir, const QString& stateHome)
{
    if (!packaged || stateHome.isEmpty())
        return QDir::cleanPath(exeDir + QStringLiteral("/history"));
    return QDir::cleanPath(stateHome + QStringLiteral("/quillon/history"));
}

QString historyTrustedFrom()
{
    const QString directory = historyDirectory();
    if (!qEnvironmentVariableIsEmpty("QUILLON_HISTORY_DIR") &&
        QDir::isAbsolutePath(qEnvironmentVariable("QUILLON_HISTORY_DIR")))
        return directory;
    const bool inStateFolder =
        settingsInUserConfig() && directory.endsWith(QStringLiteral("/quillon/history"));
    return inStateFolder ? QFileInfo(directory).absolutePath() : directory;
}

QString historyDirectory()
{
    const QString chosen = qEnvironmentVariable("QUILLON_HISTORY_DIR");
    if (QDir::isAbsolutePath(chosen))
        return QDir::cleanPath(chosen);
    const bool packaged = settingsInUserConfig();
    QString stateHome;
    if (packaged) {
        stateHome = qEnvironmentVariable("XDG_STATE_HOME");
        // The base directory spec asks for an absolute path; anything else is ignored.
        if (stateHome.isEmpty() || !QDir::isAbsolutePath(stateHome)) {
            const QString home = QDir::homePath();
            stateHome = home.isEmpty() ? QString() : home + QStringLiteral("/.local/state");
        }
    }
    return historyDirectoryFor(packaged, executableDirectory(), stateHome);
}

} // namespace platform
