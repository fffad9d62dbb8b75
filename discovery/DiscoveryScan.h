/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// A device search: the probe over every address and serial port of the
// targets, on a bounded number of worker threads (each holds at most one link
// at a time). Found devices and progress are told as they happen, from the
// workers; a stop request ends the search after the probes in hand.

#include "discovery/DiscoveryProbe.h"
#include "discovery/DiscoveryTargets.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

namespace quillon::link
{

struct SerialProbeTarget {
    QString device;   // as the report shows it: the path, or "comN" as written
    QString portName; // as the library opens it: "COMn", or the device's path
};

struct DiscoveryPlan {
    DiscoveryTargets targets; // the address ranges; serial ports are in `serial`
    QList<SerialProbeTarget> serial;
    QList<std::int32_t> baudRates = {57600}; // tried in this order on each port
    std::uint16_t port = 4370;
    ProbeLimits limits;
    int jobs = 256;
};

// One address or port that answered something.
struct FoundDevice {
    bool serial = false;
    QString address;        // dotted IPv4, or the serial device as shown
    std::uint16_t port = 0; // TCP
    std::int32_t baud = 0;  // serial
    std::uint16_t deviceNumber = 1;
    std::uint32_t ipv4 = 0; // for ordering TCP results
    ProbeResult result;
};

struct DiscoveryCounts {
    std::uint64_t total = 0;
    std::uint64_t probed = 0;
    std::uint64_t devices = 0;
    std::uint64_t noSession = 0;
    std::uint64_t noAnswer = 0;
    std::uint64_t silent = 0;
    std::uint64_t refused = 0;
    bool stopped = false;
};

struct DiscoveryHandlers {
    // Called one at a time (never concurrently), from any worker.
    std::function<void(const FoundDevice&)> found;
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// Runs the search to its end (or to a stop) and returns what it counted.
DiscoveryCounts runDiscovery(const DiscoveryPlan& plan, const DiscoveryHandlers& handlers,
                             const std::atomic<bool>* stop = nullptr);

// The name the library opens each serial device by: "comN" as "COMN", a
// device path as it is (the library takes paths, so the environment is left
// alone and any number of devices can be searched).
QList<SerialProbeTarget> serialProbeTargets(const QStringList& devices);

} // namespace quillon::link
