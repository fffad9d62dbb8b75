// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: one window that restores its settings, then the event loop.

#include "app/LinksetMain.h"

#include "platform/IniFile.h"
#include "platform/Language.h"
#include "platform/Secrets.h"
#include "platform/SettingsLocation.h"

#include <QApplication>
#include <cstdio>

using namespace app;

namespace
{

// Without a display the toolkit would abort with a message of its own that
// does not say what is missing; say it plainly instead.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[])
{
    platform::keepSecretsOutOfCoreDumps();
    if (!displayAvailable()) {
        std::fputs("quillon: no display found (set DISPLAY or WAYLAND_DISPLAY, "
                   "or QT_QPA_PLATFORM=offscreen)\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillon"));

    const QString optionsFile = platform::settingsDirectory() + QStringLiteral("/options.ini");
    platform::installTranslations(platform::languageOverride(
        platform::IniFile(optionsFile)
            .readString(QStringLiteral("Config"), QStringLiteral("Language"))));

    TLinkset window(
        {optionsFile, platform::SecretStore::defaultKeyFile(), platform::historyDirectory()});
    window.show();
    return QApplication::exec();
}
