// Command line of quillon-terminal.
#pragma once

#include "terminal/device.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillon::terminal
{

struct TerminalOptions {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 4370;
    bool serial = false;
    std::string linkPath; // symlink to the pseudo-terminal
    std::optional<std::string> os;
    std::string storePath; // empty: options live in memory only
    std::vector<std::pair<std::string, std::string>> presets;
    std::string journalPath; // "-" = standard output, empty = none
    DeviceConfig device;
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    TerminalOptions options;
    std::string error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

} // namespace quillon::terminal
