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

} // namespace platform
