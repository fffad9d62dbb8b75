/* SPDX-License-Identifier: LGPL-2.1-or-later */
// Raising the open-files limit, shared by the programs that hold many links
// at once (the command-line tool's fleet runs, the simulated terminal's
// fleet): every link holds a descriptor, and a thousand of them need more
// than the usual soft limit of 1024. Header-only, plain POSIX.
#pragma once

#include <optional>
#include <sys/resource.h>

namespace commpro
{

// Raises the soft open-files limit as far as the hard limit allows and
// returns the limit then in force; nothing when it cannot be read or there
// is none (RLIM_INFINITY).
inline std::optional<unsigned long long> raiseOpenFilesLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return std::nullopt;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<unsigned long long>(limit.rlim_cur);
}

} // namespace commpro
