// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkOpenFailure.h"

#include <cerrno>
#include <cstring>

namespace quillon::link
{

namespace
{

// One per thread: a fleet's workers each open their own device, and each
// asks after its own open.
thread_local LinkOpenFailure lastFailure;

struct CauseText {
    OpenFailureCause cause;
    const char* text;
};

CauseText causeOf(int error, bool reached)
{
    switch (error) {
    case 0:
        return {OpenFailureCause::None, ""};
    case ECONNREFUSED:
        return {OpenFailureCause::Refused, "refused (nothing listens there)"};
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
        return {OpenFailureCause::NoRoute, "no route to the address"};
    case ETIMEDOUT:
        // A serial line always opens, so a silent device on one is no answer.
        return reached ? CauseText{OpenFailureCause::NoAnswer,
                                   "no answer (connected, but the device did not reply)"}
                       : CauseText{OpenFailureCause::TimedOut,
                                   "time-out (the connection went unanswered)"};
    case EPROTO:
        return {OpenFailureCause::SessionRefused, "the device refused the session"};
    case ECONNRESET:
    case EPIPE:
        return {OpenFailureCause::LineLost, "the line was lost while the session opened"};
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return {OpenFailureCause::NotPresent, "the serial port is not there"};
    case EACCES:
    case EPERM:
        return {OpenFailureCause::NoPermission, "no permission to open the serial port"};
    case EBUSY:
        return {OpenFailureCause::Busy, "the serial port is in use by another program"};
    case ENOTTY:
        return {OpenFailureCause::NotSerial, "that is not a serial port"};
    case EINVAL:
        return {OpenFailureCause::Invalid, "the address, device number or speed is not usable"};
    default:
        return {OpenFailureCause::Other, nullptr};
    }
}

} // namespace

QString LinkOpenFailure::sentence() const
{
    if (cause == OpenFailureCause::None)
        return QString();
    const QString where = address.isEmpty() ? QStringLiteral("the device") : address;
    return QStringLiteral("can not reach %1: %2").arg(where, text);
}

LinkOpenFailure openFailureOf(int error, bool reached)
{
    const CauseText found = causeOf(error, reached);
    LinkOpenFailure failure;
    failure.cause = found.cause;
    failure.error = error;
    failure.text =
        found.text ? QString::fromUtf8(found.text) : QString::fromLocal8Bit(std::strerror(error));
    return failure;
}

QString describeLinkAddress(const LinkAddress& address)
{
    if (const auto* tcp = std::get_if<TcpLinkAddress>(&address))
        return QStringLiteral("%1 port %2").arg(tcp->host.trimmed()).arg(tcp->port);
    const auto& serial = std::get<SerialLinkAddress>(address);
    return QStringLiteral("%1 (device %2, %3 baud)")
        .arg(serial.portName)
        .arg(serial.deviceNumber)
        .arg(serial.baudRate);
}

LinkOpenFailure lastLinkOpenFailure()
{
    return lastFailure;
}

void rememberLinkOpenFailure(const LinkOpenFailure& failure)
{
    lastFailure = failure;
}

} // namespace quillon::link
