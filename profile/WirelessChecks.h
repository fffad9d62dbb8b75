/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The wireless page's checks before "Set" opens a link, in their order: the
// field checks of an active page, then the length of the key under the
// checked key radio. The first that fails decides.

#include "platform/Message.h"
#include "profile/WirelessFields.h"

#include <optional>

namespace profile
{

// The fields a failed check takes the user to.
enum class WirelessField {
    None,
    NetworkName,
    Address,
    Port,
    DeviceId,
    ComPort,
    BaudRate,
    Key1,
    Key2,
    Key3,
    Key4,
};

// The key edit of key 1..4.
WirelessField keyField(int key);

struct WirelessCheckFailure {
    platform::Message message;
    WirelessField field = WirelessField::None;
    // For a recorded key problem: the key format to select before the
    // message, so the user sees the format the key was judged by.
    std::optional<int> keyFormat;
};

// The field checks, made only while the page is "Active": the link group's
// fields of the chosen link and, for TC/IP, the recorded key problems.
std::optional<WirelessCheckFailure> checkWirelessFields(const WirelessFields& fields);

// The key under the checked key radio against the selected format's length,
// whether or not the WEP group is usable: a checked radio still names the
// key the device would use.
std::optional<WirelessCheckFailure> checkDefaultKeyLength(const WirelessFields& fields);

// Both, in the apply's order.
std::optional<WirelessCheckFailure> checkWirelessPage(const WirelessFields& fields);

} // namespace profile
