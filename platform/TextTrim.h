/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The trim the fields are judged by: blanks and control characters (anything
// up to U+0020) at either end do not count as input.

#include <QString>

namespace platform
{

QString trimBlanks(const QString& text);

// True when the text holds nothing but blanks and control characters.
inline bool isBlank(const QString& text)
{
    return trimBlanks(text).isEmpty();
}

} // namespace platform
