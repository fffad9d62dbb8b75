/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// A page whose tab is hidden is never offered: no key (Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgUp/PgDn), wheel, click or accessibility action makes
// it the current page. A change that would land on it goes on to the next
// shown page in the direction of the step (one page either way, wrapping,
// as the keys step), or stays where it was for any longer jump.

class QTabWidget;

namespace app
{

void keepHiddenPagesAway(QTabWidget* pages);

// The page a change from `from` to the hidden `to` ends on instead, among
// `count` pages of which `shown(i)` tells which have their tab shown.
template <typename Shown> int shownPageFor(int from, int to, int count, const Shown& shown)
{
    if (count <= 0 || from < 0 || from >= count)
        return from;
    // A step of one page either way (wrapping) is a key's; anything else is
    // a jump, which is refused.
    int step = 0;
    if ((from + 1) % count == to)
        step = 1;
    else if ((from - 1 + count) % count == to)
        step = -1;
    if (step == 0)
        return from;
    for (int index = to, tries = 0; tries < count; ++tries) {
        index = (index + step + count) % count;
        if (shown(index))
            return index;
    }
    return from;
}

} // namespace app
