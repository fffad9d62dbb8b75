// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IntConversion.h"

#include "platform/Errors.h"

#include <limits>

namespace platform
{

int32_t toInt(const QString& text)
{
    qsizetype pos = 0;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        pos = 1;
    if (pos == text.size())
        throw ConversionError(text);

    // Accumulate as a magnitude one past INT32_MAX so that INT32_MIN still fits.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text.at(pos).unicode();
        // Only ASCII digits: QChar::isDigit() would accept other scripts' digits.
        if (c < u'0' || c > u'9')
            throw ConversionError(text);
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            throw ConversionError(text);
    }
    if (!negative && magnitude == limit)
        throw ConversionError(text);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

uint16_t toUInt16(const QString& text)
{
    return checkRange16(toInt(text));
}

uint16_t checkRange16(int64_t value)
{
    if (value < 0 || value > std::numeric_limits<uint16_t>::max())
        throw RangeError();
    return static_cast<uint16_t>(value);
}

} // namespace platform
