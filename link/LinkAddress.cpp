#include "link/LinkAddress.h"

#include "link/commpro.h"

#include <QByteArray>

namespace
{

std::int32_t open(const TcpLinkAddress& tcp)
{
    const QByteArray host = tcp.host.toUtf8();
    return KAVEL_INIT(COMMPRO_MODULE_TCP, host.constData(), tcp.port, 0, 0, 0);
}

std::int32_t open(const SerialLinkAddress& serial)
{
    const QByteArray port = serial.portName.toUtf8();
    return KAVEL_INIT(COMMPRO_MODULE_SERIAL, port.constData(), serial.deviceNumber,
                      serial.baudRate, 0, 0);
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
