/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Taking a link to a device that answers: at once, or (with --wait) again and
// again until the device answers or the time is up, so a device that is still
// restarting after an earlier run is not reported unreachable.

#include "cli/DeviceLink.h"

#include <QString>
#include <memory>
#include <optional>

namespace cli
{

// The "~OS" probe the batch starts with, made first so that a device which
// takes the link but answers nothing is told apart from one that differs.
bool answers(DeviceLink& link);

struct AnsweringLink {
    std::unique_ptr<DeviceLink> link;
    QString error; // why there is no link: the report's message
};

// One attempt when waitSeconds is empty; otherwise attempts until the device
// answers, the time is up or the run is interrupted.
AnsweringLink openAnswering(const LinkTarget& target, std::optional<int> waitSeconds);

} // namespace cli
