/* SPDX-License-Identifier: GPL-3.0-or-later */
// The fixture carrier list of the tests (its path in QUILLON_APN_FIXTURE, set
// by the test's target), read once; a fixture that cannot be read ends the
// test at once rather than failing every case on an empty list.
#pragma once

#include "carriers/AccessPointDatabase.h"

#include <QtGlobal>

namespace quillon::testing
{

inline const profile::AccessPointDatabase& fixtureCarrierList()
{
    static const profile::AccessPointReadResult result =
        profile::readAccessPointDatabaseFile(QStringLiteral(QUILLON_APN_FIXTURE));
    if (!result.ok)
        qFatal("fixture not read: %s", qPrintable(result.error));
    return result.database;
}

} // namespace quillon::testing
