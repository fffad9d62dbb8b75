// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli: the modem apply of the window without a window, for one device
// or a fleet, and the read of what a device holds.

#include "cli/ApplyCommand.h"
#include "cli/CheckedOutput.h"
#include "cli/CommandLine.h"
#include "cli/DiscoverCommand.h"
#include "cli/ExitStatus.h"
#include "cli/HistoryCommand.h"
#include "cli/KeysCommand.h"
#include "cli/ReadCommand.h"

#include "platform/IniFile.h"
#include "platform/Language.h"
#include "platform/Secrets.h"
#include "platform/SettingsLocation.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>

namespace
{

int runCommand(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    // The window's options.ini may name the language; its folder is not
    // made here, a command only reads what is there.
    const QString settings = platform::settingsDirectoryFor(
        platform::settingsInUserConfig(), QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    platform::installTranslations(platform::languageOverride(
        platform::IniFile(settings + QStringLiteral("/options.ini"))
            .readString(QStringLiteral("Config"), QStringLiteral("Language"))));
    // A device that drops its link mid-write must not end the whole run.
    std::signal(SIGPIPE, SIG_IGN);

    const cli::CommandLine command = cli::parseCommandLine(QCoreApplication::arguments().mid(1));
    switch (command.action) {
    case cli::CommandLine::Action::Help:
        std::fputs(cli::usageText().toUtf8().constData(), stdout);
        return cli::ExitOk;
    case cli::CommandLine::Action::Version:
        std::printf("quillon-cli %s\n", QUILLON_VERSION);
        return cli::ExitOk;
    case cli::CommandLine::Action::Error:
        std::fprintf(stderr, "quillon-cli: %s\n%s", command.error.toUtf8().constData(),
                     cli::usageText().toUtf8().constData());
        return cli::ExitBadInput;
    case cli::CommandLine::Action::Read:
        return cli::runRead(command.read);
    case cli::CommandLine::Action::History:
        return cli::runHistory(command.history);
    case cli::CommandLine::Action::Restore: {
        QFile standardInput;
        standardInput.open(stdin, QIODevice::ReadOnly);
        return cli::runRestore(command.apply, platform::SecretStore::defaultKeyFile(),
                               standardInput);
    }
    case cli::CommandLine::Action::Discover:
        return cli::runDiscover(command.discover);
    case cli::CommandLine::Action::Keys:
        return cli::runKeys(command.keysJson);
    case cli::CommandLine::Action::Apply: {
        QFile standardInput;
        standardInput.open(stdin, QIODevice::ReadOnly);
        return cli::runApply(command.apply, platform::SecretStore::defaultKeyFile(), standardInput);
    }
    }
    return cli::ExitBadInput;
}

} // namespace

int main(int argc, char* argv[])
{
    platform::keepSecretsOutOfCoreDumps();
    // Whatever the command printed must have reached standard output.
    return cli::finishStandardOutput(runCommand(argc, argv));
}
