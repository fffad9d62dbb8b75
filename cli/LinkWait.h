/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Taking a link to a device that answers: at once, or (with --wait) again and
// again until the device answers or the time is up, so a device that is still
// restarting after an earlier run is not reported unreachable.

#include "cli/DeviceAddress.h"

#include "link/DeviceLink.h"

#include <QString>
#include <memory>
#include <optional>

namespace cli
{

// A device as the command line names it, with its device number on a serial line.
struct LinkTarget {
    DeviceAddress address;
    std::uint16_t deviceNumber = 1;
};

// The link's address: a device path goes to the library as it is, comN as "COMn".
quillon::link::LinkAddress linkAddressOf(const LinkTarget& target);

// The "~OS" probe the batch starts with, made first so that a device which
// takes the link but answers nothing is told apart from one that differs.
// The link keeps its answer for the batch.
bool answers(quillon::link::DeviceLink& link);

// "can not connect with device: connection refused"; without the colon when
// the reason is empty.
QString unreachableMessage(const QString& reason);

struct AnsweringLink {
    std::unique_ptr<quillon::link::DeviceLink> link;
    QString error;  // why there is no link: the report's message
    QString reason; // its cause in a few words, as openFailureReason gives it
};

// One attempt when waitSeconds is empty; otherwise attempts until the device
// answers, the time is up or the run is interrupted.
AnsweringLink openLinkThatAnswers(const LinkTarget& target, std::optional<int> waitSeconds);

} // namespace cli
