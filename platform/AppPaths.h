#pragma once

#include <QString>

namespace platform
{

// The directory of the running executable (not the working directory).
QString executableDirectory();

} // namespace platform
