// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OutputTarget.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace platform
{

// Takes its answer from one stat() call: the file type on success, errno on failure.
bool replacedByRename(const QString& path)
{
    struct stat info {
    };
    // A dangling link also fails with ENOENT and gives true; other errors, such as EACCES, give
    // false.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

} // namespace platform
