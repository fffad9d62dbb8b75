/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// One device of an apply run, from opening its link to closing it: compare,
// then (unless the device already holds every value, or this is a check) the
// same sequence as "&Set": disable, the paced compare-first batch, restart on
// complete success, enable, close.

#include "cli/DeviceResult.h"
#include "cli/LinkWait.h"
#include "cli/Profile.h"
#include "history/HistoryRecorder.h"

#include <QStringList>
#include <optional>

namespace cli
{

struct DevicePlan {
    QString device; // as written, for the report
    QString name;
    LinkTarget target;
    QStringList options; // the option list "&Set" sends for this device's profile
    // With --merge: the keys the profile gives. The option list is then
    // worked out per device, from these over what the device holds.
    std::optional<Profile> mergeProfile;
};

struct RunMode {
    bool check = false;
    bool diff = false;
    std::optional<int> verifySeconds;
    std::optional<int> waitSeconds;   // how long to keep trying to take the link
    profile::HistorySettings history; // where the values a write replaces are kept
    QString historyFile;              // the device's history file (set per device)
};

DeviceResult applyToDevice(const DevicePlan& plan, const RunMode& mode);

} // namespace cli
