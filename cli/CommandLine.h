#pragma once
// The command line of quillon-cli.

#include "cli/DiscoverRequest.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace cli
{

inline constexpr int DefaultJobs = 16;
inline constexpr int DefaultVerifySeconds = 90;

struct ReadRequest {
    QString device;
    std::uint16_t deviceNumber = 1;
    bool json = false;
    bool showSecrets = false;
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
};

struct CommandLine {
    enum class Action { Read, Apply, Discover, Help, Version, Error } action = Action::Error;
    ReadRequest read;
    ApplyRequest apply;
    DiscoverRequest discover;
    QString error;
};

CommandLine parseCommandLine(const QStringList& arguments);

extern const char* const Usage;

} // namespace cli
