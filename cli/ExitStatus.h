/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// quillon-cli's exit statuses, as its manual lists them. Those of a run over
// devices are bits that add up: 6 is some failed and some unreachable, and 8
// is added to any status when the output could not be written.

namespace cli
{

enum ExitStatus : int {
    ExitOk = 0,
    ExitBadInput = 1,        // a usage, profile or inventory error; no device was contacted
    ExitSomeFailed = 2,      // some device failed (read: the device stopped answering)
    ExitNoneFound = 3,       // discover found no device
    ExitUnreachable = 4,     // some device could not be reached
    ExitOutputNotWritten = 8 // the report or standard output could not be written
};

} // namespace cli
