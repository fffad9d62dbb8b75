/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Whether a file the user named for output may be replaced by renaming a new
// file over it. That is how a regular file is kept whole (the old one or the
// new one, never half of either); a device, a FIFO, a terminal or
// /dev/stdout must be written in place instead, or the rename would put a
// regular file where the device node was.

#include <QString>

namespace platform
{

// True for a path that names nothing yet or a regular file (a symbolic link
// is judged by what it points to).
bool replacedByRename(const QString& path);

} // namespace platform
