/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// --merge: a profile that gives only some keys, completed with what the
// device holds, so a key the profile leaves out is left as it is on the
// device instead of being reset to the page's designed value.

#include "cli/Profile.h"

#include "profile/DeviceValue.h"

#include <QString>
#include <optional>

namespace cli
{

struct ProfileMerge {
    std::optional<Profile> profile; // the given keys over the device's own
    QString error;                  // set when the device's values cannot complete it
};

// The device's values are read back into the page's fields the way Compare
// reads them, turned into the profile keys the window would save for that
// page, and the given keys laid over them. A key the profile leaves out whose
// device value cannot be read, or cannot be a value of its field, is an error:
// the merge would otherwise write a value nobody chose. When the profile names
// one server address (by IP or by DNS) but not the kind, the kind follows it.
ProfileMerge mergeProfileWithDevice(const Profile& given, const profile::DeviceValues& device);

} // namespace cli
