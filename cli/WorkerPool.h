/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Runs device jobs on a bounded number of threads. The library's calls block,
// so each worker holds one link at a time; jobs that share a wire (a TCP
// endpoint or a serial line) run one after the other on one worker, so two
// links to the same wire are never open at once.

#include "platform/WorkerStacks.h"

#include <QList>
#include <QString>
#include <cstddef>
#include <functional>

namespace cli
{

struct WireJob {
    QString wire;
    std::function<void()> run;
};

struct PoolRun {
    int workersWanted = 0; // jobs asked for, capped at the number of wires
    int workersStarted = 0;
};

using platform::workerStackBytes;

// Runs every job and returns when all have run. At most `workers` threads,
// and never more than there are distinct wires. When the system refuses a
// thread the jobs go to the workers it did start (at least the caller's own
// thread runs them).
PoolRun runOnWorkers(QList<WireJob> jobs, int workers, std::size_t stackBytes = workerStackBytes());

} // namespace cli
