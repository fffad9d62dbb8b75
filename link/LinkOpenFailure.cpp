// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkOpenFailure.h"

#include <QCoreApplication>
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
        return {OpenFailureCause::Refused,
                QT_TRANSLATE_NOOP("LinkOpenFailure", "refused (nothing listens there)")};
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
        return {OpenFailureCause::NoRoute,
                QT_TRANSLATE_NOOP("LinkOpenFailure", "no route to the address")};
    case ETIMEDOUT:
        // A serial line always opens, so a silent device on one is no answer.
        return reached ? CauseText{OpenFailureCause::NoAnswer,
                                   QT_TRANSLATE_NOOP(
                                       "LinkOpenFailure",
                                       "no answer (connected, but the device did not reply)")}
                       : CauseText{OpenFailureCause::TimedOut,
                                   QT_TRANSLATE_NOOP("LinkOpenFailure",
                                                     "time-out (the connection went unanswered)")};
    case EPROTO:
        return {OpenFailureCause::SessionRefused,
                QT_TRANSLATE_NOOP("LinkOpenFailure", "the device refused the session")};
    case ECONNRESET:
    case EPIPE:
        return {OpenFailureCause::LineLost,
                QT_TRANSLATE_NOOP("LinkOpenFailure", "the line was lost while the session opened")};
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return {OpenFailureCause::NotPresent,
                QT_TRANSLATE_NOOP("LinkOpenFailure", "the serial port is not there")};
    case EACCES:
    case EPERM:
        return {OpenFailureCause::NoPermission,
                QT_TRANSLATE_NOOP("LinkOpenFailure", "no permission to open the serial port")};
    case EBUSY:
        return {
            OpenFailureCause::Busy,
            QT_TRANSLATE_NOOP("LinkOpenFailure", "the serial port is in use by another program")};
    case ENOTTY:
        return {OpenFailureCause::NotSerial,
                QT_TRANSLATE_NOOP("LinkOpenFailure", "that is not a serial port")};
    case EINVAL:
        return {OpenFailureCause::Invalid,
                QT_TRANSLATE_NOOP("LinkOpenFailure",
                                  "the address, device number or speed is not usable")};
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

QString LinkOpenFailure::translatedSentence() const
{
    if (cause == OpenFailureCause::None)
        return QString();
    const QString where =
        address.isEmpty() ? QCoreApplication::translate("LinkOpenFailure", "the device") : address;
    // A cause of its own words is translated; a system's reason stays as it came.
    const QString why =
        cause == OpenFailureCause::Other
            ? text
            : QCoreApplication::translate("LinkOpenFailure", text.toUtf8().constData());
    //: %1 is an address ("127.0.0.1 port 4370") or "the device", %2 the cause
    return QCoreApplication::translate("LinkOpenFailure", "can not reach %1: %2").arg(where, why);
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
