/* SPDX-License-Identifier: GPL-3.0-or-later */
// What the benchmarks of the modem page share: a terminal on 127.0.0.1 that
// may already hold the page's values, and a window whose page is filled to
// produce exactly those values. A benchmark that cannot set itself up ends
// the program with a message: a figure from a half-built rig would mislead.
#pragma once

#include "app/LinksetMain.h"
#include "platform/SystemActions.h"
#include "terminal_process.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quillon::bench
{

// The 17 options the filled page produces (server off), as the device stores them.
extern const std::vector<std::string> ModemPageOptions;

// Points the program at the terminal it was built with and, unless told
// otherwise, at the offscreen platform. Call before the QApplication exists.
void prepareEnvironment();

// Neither flushes the host's neighbour cache nor signals a process.
platform::SystemActions harmlessSystemActions();

// Starts the terminal on 127.0.0.1, holding the page's options when asked.
void startTerminal(quillon::testing::TerminalProcess& terminal, bool holdingPageOptions);

// The settings file and key of a window, in a directory of the run's own.
app::AppSettingsPaths settingsIn(const QTemporaryDir& dir);

template <typename T> T* control(app::TLinkset& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return found;
}

// A TCP link to 127.0.0.1:port and a GPRS modem page that gives ModemPageOptions.
void fillModemPage(app::TLinkset& window, std::uint16_t port);

} // namespace quillon::bench
