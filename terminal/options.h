/* SPDX-License-Identifier: GPL-3.0-or-later */
// Command line of quillon-terminal.
#pragma once

#include "terminal/device.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quillon::terminal
{

// Faults and presets for one device of a fleet (or the one device), on top
// of those given for every device.
struct DeviceOverrides {
    std::set<std::string> failWriteKeys;
    std::set<std::uint16_t> noReplyCommands;
    std::set<std::uint16_t> refusedCommands;
    std::set<std::uint16_t> hangUpCommands;
    std::optional<int> delayMs;
    bool garbage = false;
    std::optional<unsigned> badCrcEvery;
    std::optional<unsigned> closeAfter;
    std::vector<std::pair<std::string, std::string>> presets;
};

struct TerminalOptions {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 4370;
    bool serial = false;
    std::string linkPath; // symlink to the pseudo-terminal
    std::optional<std::string> os;
    std::string storePath;                // empty: options live in memory only
    std::vector<std::string> presetFiles; // applied before `presets`
    std::vector<std::pair<std::string, std::string>> presets;
    std::string journalPath; // "-" = standard output, empty = none
    std::uint64_t journalMaxBytes = 64ull << 20;
    int idleTimeoutSeconds = 30; // 0 = connections never time out
    DeviceConfig device;
    unsigned fleetSize = 0; // 0: one device; N: N devices on consecutive addresses
    int restartMs = -1;     // time a restarting device refuses links; -1: default
    std::map<std::string, DeviceOverrides> overrides; // by device address

    int effectiveRestartMs() const { return restartMs >= 0 ? restartMs : fleetSize ? 2000 : 0; }
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    TerminalOptions options;
    std::string error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

} // namespace quillon::terminal
