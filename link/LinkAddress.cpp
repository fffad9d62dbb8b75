// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkAddress.h"

#include "link/LibraryCalls.h"
#include "link/LinkCallRunner.h"
#include "link/LinkOpenFailure.h"
#include "serial/SerialPortMapping.h"

#include <QByteArray>
#include <cerrno>

namespace quillon::link
{

namespace
{

// The library keeps its reasons per thread, so they are taken on the thread
// that made the call, right after it.
LinkOpenFailure openOutcome(std::int32_t handle)
{
    return handle != 0 ? LinkOpenFailure{}
                       : openFailureOf(KAVEL_LAST_OPEN_ERROR(), KAVEL_LAST_OPEN_REACHED() != 0);
}

std::int32_t open(const TcpLinkAddress& tcp, LinkOpenFailure& failure)
{
    const QByteArray host = tcp.host.toUtf8();
    return runLinkCall([&] {
        const std::int32_t opened =
            KAVEL_INIT(COMMPRO_MODULE_TCP, host.constData(), tcp.port, 0, 0, 0);
        failure = openOutcome(opened);
        return opened;
    });
}

std::int32_t open(const SerialLinkAddress& serial, LinkOpenFailure& failure)
{
    const QByteArray port = serial.portName.toUtf8();
    const std::int32_t handle = runLinkCall([&] {
        const std::int32_t opened = KAVEL_INIT(COMMPRO_MODULE_SERIAL, port.constData(),
                                               serial.deviceNumber, serial.baudRate, 0, 0);
        rememberSerialOpenError(KAVEL_LAST_OPEN_ERROR());
        failure = openOutcome(opened);
        return opened;
    });
    return handle;
}

} // namespace

QString devicePathName(const QString& portName)
{
    return QStringLiteral("\\\\.\\") + portName;
}

std::int32_t OpenLink(const LinkAddress& address)
{
    LinkOpenFailure failure;
    const std::int32_t handle =
        std::visit([&failure](const auto& where) { return open(where, failure); }, address);
    if (handle == 0) {
        if (failure.cause == OpenFailureCause::None) {
            // A library that gave no reason still gave no link.
            failure = openFailureOf(EIO, false);
        }
        failure.address = describeLinkAddress(address);
    }
    // Kept for the thread that asked, whichever thread the call ran on.
    rememberLinkOpenFailure(failure);
    return handle;
}

} // namespace quillon::link
