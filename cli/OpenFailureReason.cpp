// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OpenFailureReason.h"

using namespace quillon::link;

namespace cli
{

QString openFailureReason(const LinkOpenFailure& failure)
{
    switch (failure.cause) {
    case OpenFailureCause::None:
        return QString();
    case OpenFailureCause::Refused:
        return QStringLiteral("connection refused");
    case OpenFailureCause::NoRoute:
        return QStringLiteral("no route");
    case OpenFailureCause::TimedOut:
        return QStringLiteral("no answer within %1 ms").arg(ConnectWaitMs);
    case OpenFailureCause::NoAnswer:
        return QStringLiteral("no answer within %1 ms").arg(SessionOpenWaitMs);
    case OpenFailureCause::SessionRefused:
        // The library tells a refused session apart but not its status.
        return QStringLiteral("session refused");
    case OpenFailureCause::LineLost:
        return QStringLiteral("line lost");
    default:
        break;
    }
    return failure.text;
}

} // namespace cli
