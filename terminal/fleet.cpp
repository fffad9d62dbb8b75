// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/fleet.h"

#include "terminal/fleet_address.h"

#include <cerrno>
#include <sys/stat.h>

namespace quillon::terminal
{
namespace
{

void applyOverrides(const DeviceOverrides& overrides, DeviceConfig& config)
{
    FaultPlan& faults = config.faults;
    faults.failWriteKeys.insert(overrides.failWriteKeys.begin(), overrides.failWriteKeys.end());
    faults.noReplyCommands.insert(overrides.noReplyCommands.begin(),
                                  overrides.noReplyCommands.end());
    faults.refusedCommands.insert(overrides.refusedCommands.begin(),
                                  overrides.refusedCommands.end());
    faults.hangUpCommands.insert(overrides.hangUpCommands.begin(), overrides.hangUpCommands.end());
    faults.delayMs = overrides.delayMs.value_or(faults.delayMs);
    faults.garbage = faults.garbage || overrides.garbage;
    faults.badCrcEvery = overrides.badCrcEvery.value_or(faults.badCrcEvery);
    faults.closeAfter = overrides.closeAfter.value_or(faults.closeAfter);
}

bool ensureDirectory(const std::string& path, std::string* error)
{
    // The files hold the devices' secrets: the directory is the owner's only.
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    if (error)
        *error = "cannot create store directory " + path;
    return false;
}

} // namespace

std::vector<std::unique_ptr<SimulatedDevice>> buildDevices(const TerminalOptions& options,
                                                           std::string* error)
{
    const bool fleet = options.fleetSize != 0;
    // Size 0 means a single device outside fleet mode; a fleet of 1 still uses a store directory
    // and names its address in the journal.
    const unsigned count = fleet ? options.fleetSize : 1;
    if (fleet && !options.storePath.empty() && !ensureDirectory(options.storePath, error))
        return {};

    std::vector<std::pair<std::string, std::string>> filePresets;
    for (const std::string& file : options.presetFiles)
        if (!readOptionFile(file, false, filePresets, error))
            return {};

    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    devices.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // Index 0 gives the listen address itself; a host that is not dotted IPv4 leaves the
        // address empty instead of failing.
        const std::string address = fleetAddress(options.listenHost, i).value_or("");
        std::string storePath = options.storePath;
        if (fleet && !storePath.empty())
            storePath += "/" + address;
        auto device = std::make_unique<SimulatedDevice>(address, storePath);
        device->config = options.device;
        if (fleet)
            device->config.journalName = address;
        const auto overrides = options.overrides.find(address);
        if (overrides != options.overrides.end())
            applyOverrides(overrides->second, device->config);

        // Comes before the presets, because load overwrites keys that are already there.
        if (!device->store.load(error))
            return {};
        // Given at start, so they win over what a store file says.
        if (options.os)
            device->store.preset("~OS", *options.os);
        for (const auto& [key, value] : filePresets)
            device->store.preset(key, value);
        for (const auto& [key, value] : options.presets)
            device->store.preset(key, value);
        if (overrides != options.overrides.end())
            for (const auto& [key, value] : overrides->second.presets)
                device->store.preset(key, value);
        devices.push_back(std::move(device));
    }
    return devices;
}

} // namespace quillon::terminal
