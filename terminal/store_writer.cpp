// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/store_writer.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace quillon::terminal
{

// Jobs pass from submit() through queue_ to the thread running work(), and their results return
// through done_ to takeDone(), with mutex_ guarding both containers and stopping_. That thread
// gives up the lock only while it waits or commits. An eventfd counter signals that results were
// added.
StoreWriter::StoreWriter() : readyFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StoreWriter::~StoreWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    if (readyFd_ >= 0)
        ::close(readyFd_);
}

void StoreWriter::submit(OptionStore& store, OptionChange change, std::uint64_t ticket)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{&store, std::move(change), ticket});
        if (!thread_.joinable())
            thread_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

std::vector<StoreWriter::Done> StoreWriter::takeDone()
{
    std::uint64_t count = 0;
    // Cleared before the results are taken: a batch finishing in between is returned now and costs
    // at most one empty wake-up. In the opposite order its signal could be wiped while its results
    // stay in done_.
    [[maybe_unused]] const auto ignored = ::read(readyFd_, &count, sizeof count);
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

std::vector<StoreWriter::Job> StoreWriter::takeBatchLocked()
{
    std::vector<Job> batch;
    // Needs a non-empty queue. With A1, B1, A2 queued for stores A and B, the batch is A1, A2 and
    // B1 stays.
    OptionStore* const store = queue_.front().store;
    std::deque<Job> others;
    for (Job& job : queue_) {
        if (job.store == store)
            batch.push_back(std::move(job));
        else
            others.push_back(std::move(job));
    }
    queue_ = std::move(others);
    return batch;
}

void StoreWriter::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and nothing is left to write
        std::vector<Job> batch = takeBatchLocked();
        // Held through the commit, the lock would make submit() and takeDone() wait for the disk.
        lock.unlock();

        std::vector<OptionChange> changes;
        changes.reserve(batch.size());
        for (Job& job : batch)
            changes.push_back(std::move(job.change));
        const std::vector<bool> stored = batch.front().store->commit(changes);

        lock.lock();
        for (std::size_t i = 0; i < batch.size(); ++i)
            done_.push_back(Done{batch[i].ticket, stored[i]});
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto ignored = ::write(readyFd_, &one, sizeof one);
    }
}

} // namespace quillon::terminal
