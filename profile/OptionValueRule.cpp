// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/OptionValueRule.h"

#include <algorithm>

namespace profile
{

namespace
{

bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7f;
}

// Position from 1, in characters as the user sees them (a character beyond
// the Basic Multilingual Plane counts once).
std::optional<qsizetype> firstControlCharacter(const QString& value)
{
    qsizetype position = 0;
    for (const char32_t c : value.toUcs4()) {
        ++position;
        if (isControl(c))
            return position;
    }
    return std::nullopt;
}

} // namespace

int longestOptionValue(const QString& key)
{
    const auto keyBytes = static_cast<int>(key.toUtf8().size());
    // Key, separator ("=" in a write, a zero byte in a reply) and the zero byte after the value.
    const int plain = MaxOptionMessageBytes - keyBytes - 2;
    if (!key.startsWith(QLatin1Char('~')))
        return plain;
    // Key, "=", two hex digits of the key byte, then two per value byte.
    const int scrambled = (MaxScrambledOptionText - keyBytes - 3) / 2;
    return std::min(plain, scrambled);
}

std::optional<QString> optionValueProblem(const QString& key, const QString& value)
{
    if (const auto position = firstControlCharacter(value))
        return QStringLiteral("%1: control character at position %2").arg(key).arg(*position);
    const int longest = longestOptionValue(key);
    if (value.toUtf8().size() > longest) {
        QString message = QStringLiteral("%1: at most %2 characters").arg(key).arg(longest);
        // A character beyond ASCII takes more than one byte on the wire.
        for (const QChar c : value)
            if (c.unicode() > 0x7f)
                return message + QStringLiteral(" (counted in UTF-8 bytes)");
        return message;
    }
    return std::nullopt;
}

std::optional<OptionValueProblem> optionListProblem(const QStringList& options)
{
    for (const QString& option : options) {
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = option.left(equals);
        if (auto message = optionValueProblem(key, option.mid(equals + 1)))
            return OptionValueProblem{key, *message};
    }
    return std::nullopt;
}

} // namespace profile
