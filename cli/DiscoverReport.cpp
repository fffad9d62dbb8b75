// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DiscoverReport.h"
#include "platform/Utf8Text.h"

#include "cli/ExitStatus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace quillon::link;

namespace cli
{

namespace
{

// A value in double quotes, with quotes, backslashes and control characters
// escaped, so a line always reads as one line.
QString quoted(const QString& value)
{
    // For example, a"b becomes "a\"b", and a line feed becomes \x0a, always two hex digits.
    QString text = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            text += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text + QLatin1Char('"');
}

QString csvField(const QString& value)
{
    // Only a comma, a quote or a line break forces quoting; other values go out unchanged. Inner
    // quotes are doubled, so a,"b becomes "a,""b".
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

// Joins the address with the baud rate for a serial device and with the TCP port otherwise, such
// as COM3:57600. The JSON line and the inventory both use this text, so a device carries the same
// name in each.
QString deviceText(const FoundDevice& found)
{
    return found.serial ? QStringLiteral("%1:%2").arg(found.address).arg(found.baud)
                        : QStringLiteral("%1:%2").arg(found.address).arg(found.port);
}

// Builds the line in pieces, each formatted on its own before it is appended. Text that came from
// the device is therefore never searched for place markers by a later arg().
QByteArray discoverTextLine(const FoundDevice& found)
{
    const ProbeResult& r = found.result;
    QString line = QStringLiteral("%1 %2 %3")
                       .arg(found.address,
                            found.serial ? QStringLiteral("baud=%1").arg(found.baud)
                                         : QStringLiteral("port=%1").arg(found.port),
                            probeStateText(r.state));
    // Other states have no values to show, so the three fields are left out. The three-argument
    // arg() fills all places in one pass: an APN containing "%1" stays as it is.
    if (r.state == ProbeState::Device)
        line += QStringLiteral(" os=%1 modem=%2 apn=%3")
                    .arg(quoted(r.os), quoted(r.modemType), quoted(r.apn));
    line += QStringLiteral(" %1ms\n").arg(r.elapsedMs);
    return line.toUtf8();
}

QByteArray discoverJsonLine(const FoundDevice& found)
{
    const ProbeResult& r = found.result;
    QJsonObject object{{QStringLiteral("device"), deviceText(found)},
                       {QStringLiteral("address"), found.address},
                       {QStringLiteral("state"), probeStateText(r.state)},
                       {QStringLiteral("device_number"), found.deviceNumber},
                       {QStringLiteral("ms"), r.elapsedMs}};
    if (found.serial)
        object.insert(QStringLiteral("baud"), found.baud);
    else
        object.insert(QStringLiteral("port"), found.port);
    if (r.state == ProbeState::Device) {
        object.insert(QStringLiteral("os"), r.os);
        object.insert(QStringLiteral("modem_type"), r.modemType);
        object.insert(QStringLiteral("apn"), r.apn);
    }
    return platform::jsonText(QJsonDocument(object)) + '\n';
}

// Takes the list by value because it filters and sorts it; the caller's list keeps the order of
// discovery.
QByteArray discoverInventory(QList<FoundDevice> found)
{
    found.erase(
        std::remove_if(found.begin(), found.end(),
                       [](const FoundDevice& f) { return f.result.state != ProbeState::Device; }),
        found.end());
    // Network devices come before serial ones. The first are ordered by numeric address, so one
    // ending in .9 precedes one ending in .10; the second by text, so COM10 precedes COM2.
    std::sort(found.begin(), found.end(), [](const FoundDevice& a, const FoundDevice& b) {
        if (a.serial != b.serial)
            return !a.serial;
        return a.serial ? a.address < b.address : a.ipv4 < b.ipv4;
    });
    // The name column is left empty in each row, hence the two commas together below.
    QString csv = QStringLiteral("device,name,device_number\n");
    for (const FoundDevice& device : found)
        csv +=
            QStringLiteral("%1,,%2\n").arg(csvField(deviceText(device))).arg(device.deviceNumber);
    return csv.toUtf8();
}

// Each arg() fills the lowest place still open, so the calls must stay in the order of the
// numbers. The empty string for a single device still uses up %4: 1 gives "1 device", 0 gives "0
// devices". A time of 1234 ms is shown as 1.23 s.
QString discoverSummary(const DiscoveryCounts& counts, qint64 elapsedMs)
{
    QString text = QStringLiteral("%1 of %2 searched: %3 device%4, %5 no session, %6 no answer, "
                                  "%7 silent, %8 refused (%9 s)")
                       .arg(counts.probed)
                       .arg(counts.total)
                       .arg(counts.devices)
                       .arg(counts.devices == 1 ? QString() : QStringLiteral("s"))
                       .arg(counts.noSession)
                       .arg(counts.noAnswer)
                       .arg(counts.silent)
                       .arg(counts.refused)
                       .arg(QString::number(double(elapsedMs) / 1000.0, 'f', 2));
    if (counts.stopped)
        text += QStringLiteral("; stopped before the end");
    return text;
}

int discoverExitStatus(const DiscoveryCounts& counts)
{
    return counts.devices > 0 ? ExitOk : ExitNoneFound;
}

} // namespace cli
