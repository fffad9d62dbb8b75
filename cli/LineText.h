/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Text from a device or a user's file printed on a line of its own: a value
// holding a line break or a terminal control must not be able to forge a
// line of output or rewrite the user's screen.

#include <QString>

namespace cli
{

// `text` with backslashes doubled and control characters escaped: "\n", "\r",
// "\t", others as "\x1b"; C1 controls (U+0080..U+009F) as "\u009b". Text
// beyond ASCII is kept as it is.
QString lineSafe(const QString& text);

} // namespace cli
