/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once

#include <QString>

namespace platform
{

// The directory of the running executable (not the working directory).
QString executableDirectory();

} // namespace platform
