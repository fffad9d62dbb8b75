#include "platform/AppPaths.h"

#include <QCoreApplication>

namespace platform
{

QString executableDirectory()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace platform
