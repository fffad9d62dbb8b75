/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The command line of quillon-cli.

#include "cli/DiscoverRequest.h"
#include "history/HistoryStore.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace cli
{

inline constexpr int DefaultJobs = 16;
inline constexpr int MaxJobs = 100000;
inline constexpr int DefaultVerifySeconds = 90;

struct ReadRequest {
    QString device;
    std::uint16_t deviceNumber = 1;
    bool json = false;
    bool showSecrets = false;
    std::optional<int> waitSeconds;
};

struct ApplyRequest {
    QString profile;   // a file, or "-" for JSON on standard input
    QString device;    // one device, or
    QString inventory; // a CSV file of devices
    std::uint16_t deviceNumber = 1;
    bool check = false;
    bool diff = false;
    int jobs = DefaultJobs;
    QString report;    // empty: none, unless json
    bool json = false; // report on standard output
    std::optional<int> verifySeconds;
    bool merge = false; // absent profile keys keep the device's values
    std::optional<int> waitSeconds;
    int historyKeep = profile::DefaultHistoryKeep; // entries kept per device
    bool noHistory = false; // --no-history: write without keeping what is replaced
    int entry = 1;          // restore: 1 is the newest
};

// quillon-cli history DEVICE: the device's entries, newest first.
struct HistoryRequest {
    QString device;
    std::uint16_t deviceNumber = 1;
    bool json = false;
    // --stored: the entries as the history file keeps them (secrets in
    // their protected form), one JSON array; for backups of the values.
    bool stored = false;
};

struct CommandLine {
    enum class Action {
        Read,
        Apply,
        Restore,
        History,
        Discover,
        Keys,
        Help,
        Version,
        Error
    } action = Action::Error;
    ReadRequest read;
    ApplyRequest apply; // also a restore's
    HistoryRequest history;
    DiscoverRequest discover;
    bool keysJson = false; // keys: one JSON array instead of a table
    QString error;
};

CommandLine parseCommandLine(const QStringList& arguments);

extern const char* const Usage;
// Usage in the user's language.
QString usageText();

} // namespace cli
