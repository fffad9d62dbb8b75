/* SPDX-License-Identifier: GPL-3.0-or-later */
// Store writes off the event loop. A store file is synced on every change,
// and a sync can take the disk's time (tens of milliseconds, more on a busy
// disk); done on the loop it would hold up every other device's replies. The
// loop hands the writes to one thread of their own and goes on serving; the
// thread commits the writes waiting for the same store together (one file
// rewrite and one sync for all of them) and tells the loop through a
// descriptor, which the loop watches with its others, when results are ready.
#pragma once

#include "terminal/option_store.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillon::terminal
{

class StoreWriter
{
  public:
    // The outcome of one write; `ticket` is the one it was handed over with.
    struct Done {
        std::uint64_t ticket;
        bool stored;
    };

    StoreWriter();
    // Finishes every write handed over (a reply may be lost, a write is not),
    // then ends the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Readable when results are ready; -1 when it could not be made.
    int readyFd() const { return readyFd_; }

    // `store` must outlive the writer. The thread starts with the first
    // write, so a process that never writes a file has none.
    void submit(OptionStore& store, OptionChange change, std::uint64_t ticket);
    // The results ready so far, oldest first.
    std::vector<Done> takeDone();

  private:
    struct Job {
        OptionStore* store;
        OptionChange change;
        std::uint64_t ticket;
    };

    void work();
    // The oldest job's store with every job waiting for it, in order.
    std::vector<Job> takeBatchLocked();

    int readyFd_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Done> done_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace quillon::terminal
