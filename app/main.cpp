// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: one window that restores its settings, then the event loop.

#include "app/LinksetMain.h"

#include "platform/IniFile.h"
#include "platform/Language.h"
#include "platform/Secrets.h"
#include "platform/SettingsLocation.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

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

constexpr char Usage[] =
    "Usage: quillon [--help | --version]\n"
    "Opens the window that sets the GPRS modem and authentication server options of\n"
    "one networked terminal device (see quillon(1)); quillon-cli(1) does the same from\n"
    "a script or for a fleet.\n"
    "  --help, -h      print this help and exit\n"
    "  --version, -V   print the version and exit\n";

// The two options a desktop program answers without a window; anything
// else is left to the toolkit, which takes its own (-platform, -style ...).
// Returns the exit status when the program should end here.
std::optional<int> answerWithoutWindow(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-V") == 0) {
            std::printf("quillon %s\n", QUILLON_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    platform::keepSecretsOutOfCoreDumps();
    if (const std::optional<int> status = answerWithoutWindow(argc, argv))
        return *status;
    if (!displayAvailable()) {
        std::fputs("quillon: no display found (set DISPLAY or WAYLAND_DISPLAY, "
                   "or QT_QPA_PLATFORM=offscreen)\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillon"));
    // Docks and task bars pair the window with its launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillon.Quillon"));

    const QString optionsFile = platform::settingsDirectory() + QStringLiteral("/options.ini");
    platform::installTranslations(platform::languageOverride(
        platform::IniFile(optionsFile)
            .readString(QStringLiteral("Config"), QStringLiteral("Language"))));

    TLinkset window({optionsFile, platform::SecretStore::defaultKeyFile(),
                     platform::historyDirectory(), platform::historyTrustedFrom()});
    window.show();
    return QApplication::exec();
}
