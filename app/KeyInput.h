/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What a key press types, as the key filters of the fields see it.

#include <QChar>
#include <optional>

class QKeyEvent;

namespace app
{

inline constexpr QChar Backspace{u'\b'};

// The character a key press types. Ctrl with a letter types its control
// character (Ctrl+V is 0x16) whatever text the platform attached, so the
// clipboard shortcuts are filtered like any other control character. Keys
// that type nothing, and the keys that move between or within fields (Tab,
// Delete), give no character and are never filtered.
std::optional<QChar> typedCharacter(const QKeyEvent& event);

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace app
