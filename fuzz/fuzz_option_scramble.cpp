// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's scrambler against the device's unscrambler: for any option
// string and key byte, the value the device recovers is the value the tool
// meant, or the device refuses it when the value holds a zero byte (which no
// stored value may contain). The key and its "=" travel unchanged, and both
// sides' scramblers produce the same text.
//
// Input: byte 0 is the key byte, the rest the option string.
#include "fuzz/fuzz_check.h"
#include "link/OptionScrambler.h"
#include "terminal/scramble.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace quillon::link;

namespace
{

std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t keyByte = data[0];
    const QByteArray option(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype equals = option.indexOf('=');
    const qsizetype scrambledLength =
        equals < 0 ? option.size() : equals + 1 + 2 * (option.size() - equals);

    QByteArray sent;
    try {
        sent = ScrambleOption(option, keyByte);
    } catch (const OptionTooLongError&) {
        // Refused exactly when the text to send would be too long, never cut.
        FUZZ_CHECK(scrambledLength > MaxScrambledLength);
        return 0;
    }
    FUZZ_CHECK(scrambledLength <= MaxScrambledLength);
    FUZZ_CHECK(sent.size() == scrambledLength);
    if (equals < 0) {
        FUZZ_CHECK(sent == option);
        return 0;
    }

    FUZZ_CHECK(sent.left(equals + 1) == option.left(equals + 1));
    const QByteArray value = option.mid(equals + 1);
    const QByteArray hex = sent.mid(equals + 1);
    FUZZ_CHECK(viewOf(hex) == quillon::terminal::scrambleValue(viewOf(value), keyByte));

    const auto recovered = quillon::terminal::unscrambleValue(viewOf(hex));
    if (value.contains('\0')) {
        FUZZ_CHECK(!recovered.has_value());
    } else {
        FUZZ_CHECK(recovered.has_value());
        FUZZ_CHECK(*recovered == viewOf(value));
    }
    return 0;
}
