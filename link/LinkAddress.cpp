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
void noteOpenOutcome(std::int32_t handle)
{
    rememberLinkOpenFailure(
        handle != 0 ? LinkOpenFailure{}
                    : openFailureOf(KAVEL_LAST_OPEN_ERROR(), KAVEL_LAST_OPEN_REACHED() != 0));
}

std::int32_t open(const TcpLinkAddress& tcp)
{
    const QByteArray host = tcp.host.toUtf8();
    return runLinkCall([&] {
        const std::int32_t opened =
            KAVEL_INIT(COMMPRO_MODULE_TCP, host.constData(), tcp.port, 0, 0, 0);
        noteOpenOutcome(opened);
        return opened;
    });
}

std::int32_t open(const SerialLinkAddress& serial)
{
    const QByteArray port = serial.portName.toUtf8();
    const std::int32_t handle = runLinkCall([&] {
        const std::int32_t opened = KAVEL_INIT(COMMPRO_MODULE_SERIAL, port.constData(),
                                               serial.deviceNumber, serial.baudRate, 0, 0);
        rememberSerialOpenError(KAVEL_LAST_OPEN_ERROR());
        noteOpenOutcome(opened);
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
    const std::int32_t handle = std::visit([](const auto& where) { return open(where); }, address);
    if (handle == 0) {
        LinkOpenFailure failure = lastLinkOpenFailure();
        if (failure.cause == OpenFailureCause::None) {
            // A library that gave no reason still gave no link.
            failure = openFailureOf(EIO, false);
        }
        failure.address = describeLinkAddress(address);
        rememberLinkOpenFailure(failure);
    }
    return handle;
}

} // namespace quillon::link
