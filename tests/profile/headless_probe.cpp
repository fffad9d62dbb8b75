// SPDX-License-Identifier: GPL-3.0-or-later
// A program built the way the command-line tool is: the page logic, the
// history, the carriers, the device search, the serial ports, the device
// link and the platform core, no window. It judges a default modem
// page and prints the first failing check; its linked libraries are what the
// test looks at.

#include "carriers/AccessPointDatabase.h"
#include "discovery/DiscoveryTargets.h"
#include "history/HistoryStore.h"
#include "link/LinkAddress.h"
#include "link/LinkSession.h"
#include "link/OptionExchange.h"
#include "platform/IniFile.h"
#include "profile/ModemChecks.h"
#include "profile/ModemOptions.h"
#include "profile/WirelessChecks.h"
#include "profile/WirelessOptions.h"
#include "serial/SerialPortList.h"

#include <cstdio>

using namespace profile;
using namespace quillon::link;

int main(int argc, char** /*argv*/)
{
    const ModemFields modem;
    const std::optional<ModemCheckFailure> failure = checkModemFields(modem);
    std::printf("%s\n", failure ? qPrintable(failure->message.text) : "passes");
    // Referenced, never run: the test is about what the program links.
    if (argc > 99) {
        LinkSession session;
        const std::int32_t handle = OpenLink(TcpLinkAddress{QStringLiteral("127.0.0.1"), 1});
        writeOptionBatch(handle, buildModemOptionList(modem));
        platform::IniFile(QStringLiteral("options.ini")).readString(QString(), QString());
        checkWirelessPage(WirelessFields{});
        buildWirelessOptionList(WirelessFields{});
        HistoryStore(QStringLiteral("history")).load(QStringLiteral("device"));
        readAccessPointDatabaseFile(QStringLiteral("serviceproviders.xml"));
        parseDiscoveryTargets(QStringList{QStringLiteral("127.0.0.1")});
        platform::presentSerialPorts();
    }
    return failure ? 0 : 1;
}
