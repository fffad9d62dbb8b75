// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AddressText.h"

#include "platform/Errors.h"
#include "platform/IntConversion.h"
#include "platform/TextTrim.h"

#include <algorithm>
#include <optional>

namespace common
{

namespace
{

// The field's end is kept as a byte-sized position, and the last field reads
// up to that largest position whatever the text holds.
constexpr qsizetype MaxDotPosition = 255;

// Splits the next field off the front of remaining. Empty when a field is
// missing or blank; nullopt when its "." lies too far out to be held.
std::optional<QString> takeField(QString& remaining, int field)
{
    qsizetype dot = MaxDotPosition;
    if (field < 4) {
        dot = remaining.indexOf(u'.') + 1;
        if (dot > MaxDotPosition)
            return std::nullopt;
    }
    const QString value =
        dot > 1 ? platform::trimBlanks(remaining.first(std::min(dot - 1, remaining.size())))
                : QString();
    remaining = remaining.sliced(std::min(dot, remaining.size()));
    return value;
}

// Decimal with an optional sign; a value beyond 32 bits is no integer either.
std::optional<int32_t> integerOf(const QString& field)
{
    try {
        return platform::toInt(field);
    } catch (const platform::ConversionError&) {
        return std::nullopt;
    }
}

AddressReading failure(AddressOutcome outcome, int field)
{
    return AddressReading{outcome, field, {}};
}

} // namespace

AddressReading checkAddressText(const QString& text)
{
    AddressReading reading;
    QString remaining = text;
    for (int field = 1; field <= 4; ++field) {
        const auto value = takeField(remaining, field);
        if (!value)
            return failure(AddressOutcome::DotTooFar, field);
        if (value->isEmpty())
            return failure(AddressOutcome::EmptyField, field);
        const auto number = integerOf(*value);
        if (!number || *number < 0 || *number > 65535)
            return failure(AddressOutcome::BadField, field);
        if (*number > 255)
            return failure(AddressOutcome::FieldTooLarge, field);
        reading.bytes[field - 1] = uint8_t(*number);
    }
    return reading;
}

AddressReading parseDottedAddress(const QString& text)
{
    std::array<QString, 4> fields;
    QString remaining = platform::trimBlanks(text);
    for (int field = 1; field <= 4; ++field) {
        const auto value = takeField(remaining, field);
        if (!value)
            return failure(AddressOutcome::DotTooFar, field);
        if (value->isEmpty())
            return failure(AddressOutcome::EmptyField, field);
        fields[field - 1] = *value;
    }

    AddressReading reading;
    for (int field = 1; field <= 4; ++field) {
        const auto number = integerOf(fields[field - 1]);
        if (!number || *number < 0 || *number > 255)
            return failure(AddressOutcome::BadField, field);
        reading.bytes[field - 1] = uint8_t(*number);
    }
    return reading;
}

QString formatAddress(const std::array<uint8_t, 4>& bytes)
{
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

} // namespace common
