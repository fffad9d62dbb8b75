// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LinkWait.h"

#include "cli/Interruption.h"
#include "cli/OpenFailureReason.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace quillon::link;

namespace cli
{

LinkAddress linkAddressOf(const LinkTarget& target)
{
    const DeviceAddress& address = target.address;
    switch (address.kind) {
    case DeviceAddress::Kind::ComPort:
        return SerialLinkAddress{QStringLiteral("COM%1").arg(address.comNumber),
                                 target.deviceNumber, address.baud};
    case DeviceAddress::Kind::DevicePath:
        return SerialLinkAddress{address.path, target.deviceNumber, address.baud};
    case DeviceAddress::Kind::Tcp:
        break;
    }
    return TcpLinkAddress{address.host, address.port};
}

QString unreachableMessage(const QString& reason)
{
    const QString message = QStringLiteral("can not connect with device");
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}

bool answers(DeviceLink& link)
{
    return link.probeScrambling().has_value();
}

AnsweringLink openLinkThatAnswers(const LinkTarget& target, std::optional<int> waitSeconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(waitSeconds.value_or(0));
    const auto pause = std::chrono::milliseconds(250);
    while (true) {
        AnsweringLink result;
        result.link = DeviceLink::open(linkAddressOf(target));
        // Read on this thread at once: the record is this thread's last open.
        const LinkOpenFailure failure = lastLinkOpenFailure();
        if (result.link && answers(*result.link))
            return result;
        if (result.link) {
            const QString status = linkStatusText(result.link->status());
            result.error =
                QStringLiteral("the device took the link but did not answer (%1)").arg(status);
            result.reason = QStringLiteral("no answer (%1)").arg(status);
        } else {
            result.reason = openFailureReason(failure);
            result.error = unreachableMessage(result.reason);
        }
        result.link.reset();
        const auto now = Clock::now();
        if (!waitSeconds || now >= deadline || interrupted()) {
            if (waitSeconds)
                result.error += QStringLiteral(" (tried for %1 s)").arg(*waitSeconds);
            return result;
        }
        // The last attempt falls on the deadline, not a pause before it.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    }
}

} // namespace cli
