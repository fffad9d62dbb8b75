// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkAddress.h"

#include "link/LibraryCalls.h"
#include "link/LinkCallRunner.h"
#include "serial/SerialPortMapping.h"

#include <QByteArray>

namespace quillon::link
{

namespace
{

std::int32_t open(const TcpLinkAddress& tcp)
{
    const QByteArray host = tcp.host.toUtf8();
    return runLinkCall(
        [&] { return KAVEL_INIT(COMMPRO_MODULE_TCP, host.constData(), tcp.port, 0, 0, 0); });
}

std::int32_t open(const SerialLinkAddress& serial)
{
    const QByteArray port = serial.portName.toUtf8();
    const std::int32_t handle = runLinkCall([&] {
        const std::int32_t opened = KAVEL_INIT(COMMPRO_MODULE_SERIAL, port.constData(),
                                               serial.deviceNumber, serial.baudRate, 0, 0);
        // The reason belongs to the thread that made the call, so it is
        // taken there, right after it.
        rememberSerialOpenError(KAVEL_LAST_OPEN_ERROR());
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
    return std::visit([](const auto& where) { return open(where); }, address);
}

} // namespace quillon::link
