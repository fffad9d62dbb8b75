/* SPDX-License-Identifier: GPL-3.0-or-later */
// The simulated devices one terminal process serves: one, or a fleet of them
// on consecutive loopback addresses, each with its own options and faults.
#pragma once

#include "terminal/device.h"
#include "terminal/option_store.h"
#include "terminal/options.h"

#include <memory>
#include <string>
#include <vector>

namespace quillon::terminal
{

struct SimulatedDevice {
    SimulatedDevice(std::string address, std::string storePath,
                    StoreFileWriter writeStoreFile = replaceFileDurably)
        : address(std::move(address)), store(std::move(storePath), {}, std::move(writeStoreFile))
    {
    }

    std::string address; // where it listens (TCP/IP)
    DeviceConfig config;
    OptionStore store;
};

// The devices the command line describes, their stores loaded and presets
// applied (store file, then "~OS", preset files, --set, then the device's
// own --set-on). In a fleet a store path names a directory with one file per
// device, named after its address. Empty (and `error` set) when a file
// cannot be read.
std::vector<std::unique_ptr<SimulatedDevice>> buildDevices(const TerminalOptions& options,
                                                           std::string* error);

} // namespace quillon::terminal
