/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the device-action tests share: a simulated terminal on loopback (or a
// pseudo-terminal) with a journal that can be read while it runs (TerminalRig,
// from terminal_journal.h), the system actions replaced by recorders, and a
// window pointed at that terminal.

#include "window_fixture.h"

#include "platform/SystemActions.h"
#include "terminal_journal.h"

#include <QStringList>
#include <cstdint>

// Compact steps of a journal for comparisons: "connect", "disconnect",
// "drop", and for requests the command, with the key for reads
// ("11 ~OS") and the stored option for writes ("12 APN=internet").
QStringList steps(const QList<JournalLine>& journal);

// A loopback port that refuses connections: bound but never listening, and
// held for the rig's lifetime so nobody else can take it.
class RefusingPort
{
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t port() const { return port_; }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// Records the ARP flushes and process kills instead of doing them.
class SystemActionRecorder
{
  public:
    SystemActionRecorder();
    int arpFlushes = 0;
    QStringList killed;

  private:
    platform::ScopedSystemActions scope_;
};

// A message as one comparable text: "I:" information, "P:" plain,
// "W:<caption>:" warning, "E:" error report, then the text.
QString describe(const platform::Message& message);
QStringList described(const QList<platform::Message>& messages);

// Points the window's connection page at a TCP/IP terminal on loopback.
void pointAtLoopback(WindowFixture& fixture, std::uint16_t port);

// Opens the window shown and active, so focus moves can be observed.
app::TLinkset& openActiveWindow(WindowFixture& fixture);

// The "Key=Value" lines of options.ini in file order; empty when there is no file.
QStringList configLines(const QString& optionsFile);
// Just the keys of those lines.
QStringList configKeys(const QString& optionsFile);

// Settings paths under a regular file instead of a directory: no write can
// succeed and every read is empty, whoever runs the test (root included).
app::AppSettingsPaths unwritableSettings(const WindowFixture& fixture);
