/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// One key a page saves to options.ini.

#include <QString>

namespace profile
{

struct SettingEntry {
    QString key;
    QString value;
    bool secret = false; // stored in protected form, never in the clear
};

} // namespace profile
