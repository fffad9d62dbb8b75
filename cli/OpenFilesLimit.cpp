// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OpenFilesLimit.h"

#include <algorithm>
#include <sys/resource.h>

namespace cli
{

// Raises the soft open-files limit to the hard one and fits the wanted jobs under it; where no
// finite limit can be read, the wanted number stands and the limit is given as -1.
FilesForJobs jobsUnderLimit(int wanted, long long limit)
{
    FilesForJobs result;
    result.limit = limit;
    // A limit of 1024 leaves room for 992 jobs; 32 or less still gives one.
    const long long room = std::max<long long>(1, limit - ReservedDescriptors);
    result.jobs = static_cast<int>(std::min<long long>(wanted, room));
    result.reduced = result.jobs < wanted;
    return result;
}

FilesForJobs raiseOpenFilesLimit(int wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return FilesForJobs{wanted, -1, false};
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return FilesForJobs{wanted, -1, false};
    return jobsUnderLimit(wanted, static_cast<long long>(limit.rlim_cur));
}

} // namespace cli
