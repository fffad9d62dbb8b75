// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppPaths.h"

#include <QCoreApplication>

namespace platform
{

// Gives the program's own directory; Qt needs its application object constructed first.
QString executableDirectory()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace platform
