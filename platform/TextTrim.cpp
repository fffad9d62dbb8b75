// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextTrim.h"

namespace platform
{

// Moves two indexes inward past code units up to U+0020; in all-blank text they meet and the
// result is empty.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace platform
