/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Why a device could not be reached, in the few words a report's
// `error.reason` carries and a script may match: "connection refused",
// "no answer within 1000 ms", "no route", "session refused".

#include "link/LinkOpenFailure.h"

#include <QString>

namespace cli
{

// The bounds the library puts on an open: the connect, then the session open.
inline constexpr int ConnectWaitMs = 3000;
inline constexpr int SessionOpenWaitMs = 1000;

// Empty for a link that opened.
QString openFailureReason(const quillon::link::LinkOpenFailure& failure);

} // namespace cli
