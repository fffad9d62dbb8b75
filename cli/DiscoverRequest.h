/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The command line of "quillon-cli discover".

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace cli
{

inline constexpr int DefaultDiscoverJobs = 256;
inline constexpr int DefaultDiscoverTimeoutMs = 1000;
// The library bounds an open by at most this much.
inline constexpr int LongestDiscoverTimeoutMs = 4000;

struct DiscoverRequest {
    QStringList targets;
    std::uint16_t port = 4370;
    std::uint16_t deviceNumber = 1;
    int jobs = DefaultDiscoverJobs;
    int timeoutMs = DefaultDiscoverTimeoutMs;
    bool json = false;
    QString csv;
    std::uint64_t maxAddresses = 4096;
    QList<std::int32_t> baudRates; // empty: 57600
};

struct DiscoverParse {
    DiscoverRequest request;
    QString error; // set when the arguments are not a discover command
};

// The arguments after "discover".
DiscoverParse parseDiscoverArguments(const QStringList& arguments);

} // namespace cli
