// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DeviceAddress.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace cli
{

namespace
{

// The rates a serial line can be set to; the library refuses any other.
constexpr std::array<std::int32_t, 14> StandardBaudRates = {1200,   1800,   2400,   4800,   9600,
                                                            19200,  38400,  57600,  115200, 230400,
                                                            460800, 500000, 576000, 921600};

std::optional<std::int64_t> decimal(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text.toLongLong();
}

// Four decimal groups 0..255, leading zeros allowed; no name look-up, since
// the library takes addresses only.
std::optional<QString> plainIpv4(const QString& text)
{
    const QStringList groups = text.split(QLatin1Char('.'));
    if (groups.size() != 4)
        return std::nullopt;
    QStringList plain;
    for (const QString& group : groups) {
        const auto value = decimal(group);
        if (!value || *value > 255)
            return std::nullopt;
        plain << QString::number(*value);
    }
    return plain.join(QLatin1Char('.'));
}

std::optional<std::int32_t> baudRate(const QString& text)
{
    const auto value = decimal(text);
    if (!value)
        return std::nullopt;
    for (const std::int32_t rate : StandardBaudRates)
        if (rate == *value)
            return rate;
    return std::nullopt;
}

DeviceParse failure(const QString& message)
{
    return DeviceParse{std::nullopt, message};
}

// A trailing ":DIGITS" is the baud rate. A device path may itself hold ":"
// (the /dev/serial/by-path names do), so only a trailing run of digits
// after the last ":" counts as the rate.
struct SplitBaud {
    QString line;
    std::optional<QString> baud; // present when the text ends in ":DIGITS" or ":"
};
SplitBaud splitBaud(const QString& text)
{
    static const QRegularExpression trailing(QStringLiteral("^(.*):([0-9]*)$"));
    const auto match = trailing.match(text);
    if (!match.hasMatch())
        return {text, std::nullopt};
    return {match.captured(1), match.captured(2)};
}

DeviceParse parseSerial(const QString& text, DeviceAddress address)
{
    const SplitBaud split = splitBaud(text);
    if (split.baud) {
        const auto rate = baudRate(*split.baud);
        if (!rate)
            return failure(QStringLiteral("'%1' is not a baud rate (a standard rate from 1200 "
                                          "to 921600)")
                               .arg(*split.baud));
        address.baud = *rate;
    }
    if (address.kind == DeviceAddress::Kind::DevicePath) {
        address.path = split.line;
        // The system takes a path up to its first zero: "/dev/ttyS0<zero>x"
        // would open /dev/ttyS0 under a name that is not its own, beside a
        // link that names it plainly.
        if (address.path.size() <= 1 || address.path.endsWith(QLatin1Char('/')) ||
            address.path.contains(QChar(0)))
            return failure(QStringLiteral("'%1' names no serial device").arg(text));
        return DeviceParse{address, QString()};
    }
    const auto number = decimal(split.line.mid(3));
    if (!number || *number < 1 || *number > 256)
        return failure(
            QStringLiteral("'%1' is not a serial port (com1 ... com256)").arg(split.line));
    address.comNumber = static_cast<int>(*number);
    return DeviceParse{address, QString()};
}

DeviceParse parseTcp(const QString& text)
{
    DeviceAddress address;
    address.kind = DeviceAddress::Kind::Tcp;
    QString host = text;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        host = text.left(colon);
        const auto port = decimal(text.mid(colon + 1));
        if (!port || *port < 1 || *port > 65535)
            return failure(
                QStringLiteral("'%1' is not a TCP port (1 ... 65535)").arg(text.mid(colon + 1)));
        address.port = static_cast<std::uint16_t>(*port);
    }
    const auto plain = plainIpv4(host);
    if (!plain)
        return failure(
            QStringLiteral("'%1' is not a device: give HOST[:PORT] with a dotted IPv4 address, "
                           "comN[:BAUD] or /dev/...[:BAUD]")
                .arg(text));
    address.host = *plain;
    return DeviceParse{address, QString()};
}

} // namespace

QString DeviceAddress::serialLine() const
{
    QString line = path;
    if (kind == Kind::ComPort) {
        const QByteArray name = "COMMPRO_COM" + QByteArray::number(comNumber);
        line = qEnvironmentVariableIsSet(name.constData())
                   ? qEnvironmentVariable(name.constData())
                   : QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
    }
    const QString resolved = QFileInfo(line).canonicalFilePath();
    return resolved.isEmpty() ? line : resolved;
}

QString DeviceAddress::wire() const
{
    if (kind == Kind::Tcp)
        return QStringLiteral("tcp %1:%2").arg(host).arg(port);
    return QStringLiteral("serial ") + serialLine();
}

DeviceParse parseDevice(const QString& text)
{
    if (text.isEmpty())
        return failure(QStringLiteral("the device is empty"));
    // Any absolute path: a serial line may be reached through a link of the
    // user's own outside /dev.
    if (text.startsWith(QLatin1Char('/'))) {
        DeviceAddress address;
        address.kind = DeviceAddress::Kind::DevicePath;
        return parseSerial(text, address);
    }
    if (text.startsWith(QLatin1String("com"), Qt::CaseInsensitive)) {
        DeviceAddress address;
        address.kind = DeviceAddress::Kind::ComPort;
        return parseSerial(text, address);
    }
    return parseTcp(text);
}

std::optional<std::uint16_t> parseDeviceNumber(const QString& text)
{
    const auto value = decimal(text);
    if (!value || *value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

} // namespace cli
