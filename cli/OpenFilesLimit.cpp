// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OpenFilesLimit.h"

#include "libcommpro/open_files.h"

#include <algorithm>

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
    const auto limit = commpro::raiseOpenFilesLimit();
    if (!limit)
        return FilesForJobs{wanted, -1, false};
    return jobsUnderLimit(wanted, static_cast<long long>(*limit));
}

} // namespace cli
