// SPDX-License-Identifier: GPL-3.0-or-later
// The two readings of dotted address text against any text. Besides not
// crashing, they must agree with each other and with the formatter:
//  - whatever parseDottedAddress accepts, formatAddress writes as text that
//    both readings accept with the same four bytes;
//  - checkAddressText accepts only what parseDottedAddress accepts, with the
//    same bytes;
//  - parseDottedAddress accepts only what checkAddressText accepts, except
//    that padding before the first field (which only the parse trims) can push
//    the first "." past the reach of the check (DotTooFar in field 1);
//  - only the check reports FieldTooLarge; a failure names field 1..4 and
//    success field 0.
//
// Input: UTF-8 text (malformed sequences become U+FFFD).
#include "common/AddressText.h"
#include "fuzz/fuzz_check.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace common;

namespace
{

void checkShape(const AddressReading& reading)
{
    if (reading.outcome == AddressOutcome::Valid)
        FUZZ_CHECK(reading.field == 0);
    else
        FUZZ_CHECK(reading.field >= 1 && reading.field <= 4);
}

bool startsWithPadding(const QString& text)
{
    return !text.isEmpty() && text.front().unicode() <= 0x20;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const AddressReading checked = checkAddressText(text);
    const AddressReading parsed = parseDottedAddress(text);
    checkShape(checked);
    checkShape(parsed);
    FUZZ_CHECK(parsed.outcome != AddressOutcome::FieldTooLarge);

    if (checked.outcome == AddressOutcome::Valid) {
        FUZZ_CHECK(parsed.outcome == AddressOutcome::Valid);
        FUZZ_CHECK(parsed.bytes == checked.bytes);
    }
    if (parsed.outcome != AddressOutcome::Valid)
        return 0;

    if (checked.outcome != AddressOutcome::Valid) {
        FUZZ_CHECK(startsWithPadding(text));
        FUZZ_CHECK(checked.outcome == AddressOutcome::DotTooFar && checked.field == 1);
    }

    const QString formatted = formatAddress(parsed.bytes);
    const AddressReading again = parseDottedAddress(formatted);
    FUZZ_CHECK(again.outcome == AddressOutcome::Valid && again.bytes == parsed.bytes);
    const AddressReading againChecked = checkAddressText(formatted);
    FUZZ_CHECK(againChecked.outcome == AddressOutcome::Valid && againChecked.bytes == parsed.bytes);
    return 0;
}
