/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Every link holds a file descriptor, so a thousand parallel links need a
// thousand open files: more than the usual soft limit of 1024.

namespace cli
{

struct FilesForJobs {
    int jobs = 0;         // what can run at once
    long long limit = 0;  // the open-files limit now in force
    bool reduced = false; // jobs is below what was asked for
};

// Descriptors the program needs besides its links (standard streams, the
// report, the library's own).
inline constexpr int ReservedDescriptors = 32;

// Raises the soft open-files limit as far as the hard limit allows, then
// says how many of `wanted` jobs fit under it.
FilesForJobs raiseOpenFilesLimit(int wanted);

// The same decision for given limits, without touching the process.
FilesForJobs jobsUnderLimit(int wanted, long long limit);

} // namespace cli
