// SPDX-License-Identifier: GPL-3.0-or-later
#include "modem_page_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace app;

namespace quillon::bench
{

// Sets up what the modem page benchmarks run against: an environment, a terminal process, settings
// paths and a filled window. This list and fillModemPage describe one configuration from two
// sides, so a change in one needs its match in the other: "APN=internet" here is the text
// "internet" in APNEdit there. startTerminal hands the list over as arguments.
const std::vector<std::string> ModemPageOptions = {
    "~MODEM=2",        "ConnectMODEM=1",       "APN=internet",          "RedialTimeInterval=5",
    "RedialCount=3",   "ModemUserName=tech",   "ModemPassword=secret",  "ModemDialNumber=*99#",
    "ModemKeepLive=0", "AutoUPLogTime=0",      "AuthServerCheckMode=0", "AuthServerREQ=0",
    "ASTimeOut=0",     "AuthServerIP=0.0.0.0", "Auth_DNS=0.0.0.0",      "Auth_URL=",
    "~AuthServer=0"};

void prepareEnvironment()
{
    ::setenv("QUILLON_TERMINAL", QUILLON_TERMINAL_PATH, 0);
    // Unset and empty both count as empty here, whereas the zero passed to setenv above keeps any
    // QUILLON_TERMINAL that exists, even an empty one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

platform::SystemActions harmlessSystemActions()
{
    return platform::SystemActions{[](const QString&) { return false; }, [] {}};
}

void startTerminal(quillon::testing::TerminalProcess& terminal, bool holdingPageOptions)
{
    // Port 0 conventionally asks the system for a free port, so runs need not agree on a fixed
    // number.
    std::vector<std::string> arguments = {"--listen", "127.0.0.1:0"};
    // Each option adds two arguments, so the 17 options make 36 with the listen pair.
    if (holdingPageOptions)
        for (const std::string& option : ModemPageOptions)
            arguments.insert(arguments.end(), {"--set", option});
    std::string error;
    if (!terminal.start(arguments, &error)) {
        std::fprintf(stderr, "terminal: %s\n", error.c_str());
        std::exit(1);
    }
}

AppSettingsPaths settingsIn(const QTemporaryDir& dir)
{
    // Only joins paths and creates neither file; by default the directory is deleted with dir,
    // which must therefore outlive their use.
    return {dir.filePath(QStringLiteral("options.ini")),
            dir.filePath(QStringLiteral("secret.key"))};
}

void fillModemPage(TLinkset& window, std::uint16_t port)
{
    control<QRadioButton>(window, "RadioButton1")->setChecked(true);
    control<QLineEdit>(window, "EDTIP")->setText(QStringLiteral("127.0.0.1"));
    control<QLineEdit>(window, "EDTPort")->setText(QString::number(port));
    control<QComboBox>(window, "CMBModem")->setCurrentIndex(0);
    control<QComboBox>(window, "CMBConnect")->setCurrentIndex(1);
    control<QLineEdit>(window, "APNEdit")->setText(QStringLiteral("internet"));
    control<QLineEdit>(window, "EdtRedialTimeInterval")->setText(QStringLiteral("5"));
    control<QLineEdit>(window, "EdtRedialCount")->setText(QStringLiteral("3"));
    control<QLineEdit>(window, "EDTUserName")->setText(QStringLiteral("tech"));
    control<QLineEdit>(window, "EDTpsw")->setText(QStringLiteral("secret"));
    control<QLineEdit>(window, "EDTNum")->setText(QStringLiteral("*99#"));
}

} // namespace quillon::bench
