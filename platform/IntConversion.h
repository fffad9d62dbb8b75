/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Decimal text-to-integer conversion as the settings and fields need it.

#include <QString>
#include <cstdint>

namespace platform
{

// Optional sign, then decimal digits only; no blanks; must fit 32 bits.
// Anything else throws ConversionError carrying the text.
int32_t toInt(const QString& text);

// toInt, then 0..65535 or RangeError.
uint16_t toUInt16(const QString& text);

// Throws RangeError unless 0 <= value <= 65535.
uint16_t checkRange16(int64_t value);

} // namespace platform
