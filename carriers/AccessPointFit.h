/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Whether an access point's values can go into the modem page's fields as
// they are. A value is never cut to fit: a cut APN or password connects to
// nothing, and the technician would only find out on site.

#include "carriers/AccessPointDatabase.h"

#include <QStringList>

namespace profile
{

// Typing limits of the modem page's fields; 0 means the field sets none.
struct ModemFieldLimits {
    int apn = 0;
    int userName = 0;
    int password = 0;
};

// One line per value that does not fit (too long for its field or for the
// device's option message, or holding characters the device cannot take);
// empty when all of them fit.
QStringList accessPointFitProblems(const AccessPoint& entry, const ModemFieldLimits& limits);

} // namespace profile
