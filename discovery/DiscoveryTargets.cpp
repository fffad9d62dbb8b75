// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/DiscoveryTargets.h"

#include <algorithm>

namespace quillon::link
{

namespace
{

// Target texts are sorted into serial ports and address ranges, and the first bad text ends the
// parse with an error. Each address form becomes an inclusive first-to-last range of host-order
// numbers, and the ranges are merged once all texts are read. Counting and indexing then walk that
// merged list, so a search can number its addresses from 0 without storing them.
std::optional<unsigned> smallDecimal(const QString& text, unsigned limit)
{
    // Three digits at most keep the value to 999, so the sum below cannot overflow; "007" passes
    // as 7, "0007" does not.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    unsigned value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + unsigned(c.unicode() - '0');
    }
    if (value > limit)
        return std::nullopt;
    return value;
}

struct RangeParse {
    std::optional<Ipv4Range> range;
    QString error;
};

RangeParse rangeError(const QString& text, const QString& why)
{
    // Both arguments go in with one call, so a "%2" inside the user's text is not taken for a
    // placeholder.
    return {std::nullopt, QStringLiteral("'%1' %2").arg(text, why)};
}

RangeParse parseCidr(const QString& text, qsizetype slash)
{
    const auto base = parseIpv4(text.left(slash));
    const auto prefix = smallDecimal(text.mid(slash + 1), 32);
    if (!base || !prefix)
        return rangeError(text, QStringLiteral("is not a CIDR range (ADDRESS/0 ... ADDRESS/32)"));
    // Prefix 0 has its own case because shifting a 32-bit value by 32 is undefined. For /24 the
    // mask is (1 << 8) - 1 = 255; for /32 it is 0, a single address.
    const std::uint32_t hostMask =
        *prefix == 0 ? 0xFFFFFFFFu : (std::uint32_t(1) << (32 - *prefix)) - 1;
    if ((*base & hostMask) != 0)
        return rangeError(text, QStringLiteral("has host bits set: the /%1 block holding it "
                                               "starts at %2")
                                    .arg(*prefix)
                                    .arg(ipv4Text(*base & ~hostMask)));
    return {Ipv4Range{*base, *base | hostMask}, QString()};
}

RangeParse parseDash(const QString& text, qsizetype dash)
{
    const auto first = parseIpv4(text.left(dash));
    const auto last = parseIpv4(text.mid(dash + 1));
    if (!first || !last)
        return rangeError(text, QStringLiteral("is not a range (FIRST-LAST, two dotted IPv4 "
                                               "addresses)"));
    if (*first > *last)
        return rangeError(text, QStringLiteral("ends before it starts"));
    return {Ipv4Range{*first, *last}, QString()};
}

RangeParse parseAddressTarget(const QString& text)
{
    // The slash is looked for first, so a text with both signs is judged as CIDR.
    if (const qsizetype slash = text.indexOf(QLatin1Char('/')); slash >= 0)
        return parseCidr(text, slash);
    if (const qsizetype dash = text.indexOf(QLatin1Char('-')); dash >= 0)
        return parseDash(text, dash);
    if (const auto single = parseIpv4(text))
        return {Ipv4Range{*single, *single}, QString()};
    return rangeError(text, QStringLiteral("is not a target: give an IPv4 address, a CIDR range "
                                           "(10.20.0.0/24), a range (10.20.0.10-10.20.0.60), "
                                           "serial, comN or a serial device path"));
}

bool isComName(const QString& text)
{
    if (!text.startsWith(QLatin1String("com"), Qt::CaseInsensitive))
        return false;
    // "com1" to "com256" pass; "com0" and "com" do not, and end up in the address parser's error.
    const auto number = smallDecimal(text.mid(3), 256);
    return number && *number >= 1;
}

QList<Ipv4Range> merged(QList<Ipv4Range> ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const Ipv4Range& a, const Ipv4Range& b) { return a.first < b.first; });
    QList<Ipv4Range> result;
    for (const Ipv4Range& range : ranges) {
        if (!result.isEmpty() &&
            std::uint64_t(range.first) <= std::uint64_t(result.last().last) + 1)
            result.last().last = std::max(result.last().last, range.last);
        else
            result << range;
    }
    return result;
}

} // namespace

std::optional<std::uint32_t> parseIpv4(const QString& text)
{
    const QStringList groups = text.split(QLatin1Char('.'));
    if (groups.size() != 4)
        return std::nullopt;
    std::uint32_t address = 0;
    for (const QString& group : groups) {
        const auto value = smallDecimal(group, 255);
        if (!value)
            return std::nullopt;
        address = (address << 8) | *value;
    }
    return address;
}

QString ipv4Text(std::uint32_t address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 255)
        .arg((address >> 8) & 255)
        .arg(address & 255);
}

std::uint64_t DiscoveryTargets::addressCount() const
{
    std::uint64_t count = 0;
    for (const Ipv4Range& range : ranges)
        count += range.size();
    return count;
}

std::uint32_t DiscoveryTargets::address(std::uint64_t index) const
{
    for (const Ipv4Range& range : ranges) {
        if (index < range.size())
            return std::uint32_t(range.first + index);
        // What is left counts from the next range's start: with ranges of 4 and 10 addresses,
        // index 6 becomes 2, the third address of the second range.
        index -= range.size();
    }
    return 0;
}

platform::Result<DiscoveryTargets> parseDiscoveryTargets(const QStringList& texts)
{
    using Parse = platform::Result<DiscoveryTargets>;
    if (texts.isEmpty())
        return Parse::failure(QStringLiteral("no target given"));
    DiscoveryTargets targets;
    QList<Ipv4Range> ranges;
    for (const QString& text : texts) {
        if (text.isEmpty())
            return Parse::failure(QStringLiteral("an empty target"));
        if (text == QLatin1String("serial")) {
            targets.serialPortList = true;
            continue;
        }
        // Tested before the address forms, where the slash of a device path would be read as CIDR.
        if (text.startsWith(QLatin1Char('/')) || isComName(text)) {
            if (!targets.serialPorts.contains(text))
                targets.serialPorts << text;
            continue;
        }
        const RangeParse range = parseAddressTarget(text);
        if (!range.range)
            return Parse::failure(range.error);
        ranges << *range.range;
    }
    targets.ranges = merged(ranges);
    return targets;
}

} // namespace quillon::link
