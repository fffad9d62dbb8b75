/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// A profile as the modem page would show it after the window restored it from
// the same options.ini, checked by the page's own checks: so a profile that
// "&Set" would refuse is refused here with the same words.

#include "cli/Profile.h"

#include "profile/ModemFields.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace cli
{

struct FieldsLoad {
    std::optional<profile::ModemFields> fields;
    QString error; // the check's own message, and the profile key it concerns
};

// The page's fields from a profile by the window's own restore
// (profile/ModemFieldsFromSettings: controls keep their designed choice where
// the profile has no key), then the twelve checks of "&Set". Only when they pass is the server
// address normalised, as "&Set" does.
FieldsLoad checkedFields(const Profile& profile);

// A profile after the twelve checks and the rule for what a device can take:
// the option list "&Set" would send for it, or the first failure's message.
struct CheckedOptions {
    std::optional<QStringList> options;
    QString error;
};

CheckedOptions checkedOptions(const Profile& profile);

} // namespace cli
