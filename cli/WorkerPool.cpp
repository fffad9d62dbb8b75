// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/WorkerPool.h"

#include "platform/WorkerStacks.h"

#include <QHash>
#include <algorithm>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <vector>

namespace cli
{

namespace
{

struct SharedQueue {
    std::vector<std::vector<std::function<void()>>> groups;
    std::mutex mutex;
    std::size_t next = 0;

    // Hands out a whole wire's jobs, so no other worker can open a link on it.
    const std::vector<std::function<void()>>* take()
    {
        const std::lock_guard lock(mutex);
        if (next >= groups.size())
            return nullptr;
        return &groups[next++];
    }
};

void drain(SharedQueue& queue)
{
    while (const auto* group = queue.take())
        for (const auto& job : *group)
            job();
}

// A worker spends its life sending a short request and blocking for the
// reply. Under the normal policy each reply that wakes a worker takes the CPU
// from whatever runs there (another worker mid-request, or a local device
// simulator answering the next one), and a thousand workers turn that into a
// context switch per request. Batch workers are not preferred on wake-up:
// they run when a CPU is free or the running thread blocks, which costs a
// reply no more than the pacing already waits. The workers inherit the
// policy from the thread that starts them, which holds it only meanwhile (so
// no worker preempts it either); refused, everything keeps the normal policy.
class BatchPolicyWhileStarting
{
  public:
    BatchPolicyWhileStarting()
    {
        if (pthread_getschedparam(pthread_self(), &policy_, &parameters_) != 0)
            return;
        const sched_param none{};
        changed_ = pthread_setschedparam(pthread_self(), SCHED_BATCH, &none) == 0;
    }
    ~BatchPolicyWhileStarting()
    {
        if (changed_)
            pthread_setschedparam(pthread_self(), policy_, &parameters_);
    }
    BatchPolicyWhileStarting(const BatchPolicyWhileStarting&) = delete;
    BatchPolicyWhileStarting& operator=(const BatchPolicyWhileStarting&) = delete;

  private:
    int policy_ = SCHED_OTHER;
    sched_param parameters_{};
    bool changed_ = false;
};

void* workerMain(void* argument)
{
    drain(*static_cast<SharedQueue*>(argument));
    return nullptr;
}

} // namespace

PoolRun runOnWorkers(QList<WireJob> jobs, int workers, std::size_t stackBytes)
{
    SharedQueue queue;
    QHash<QString, std::size_t> groupOf;
    for (WireJob& job : jobs) {
        auto found = groupOf.constFind(job.wire);
        if (found == groupOf.cend()) {
            found = groupOf.insert(job.wire, queue.groups.size());
            queue.groups.emplace_back();
        }
        queue.groups[*found].push_back(std::move(job.run));
    }

    const int wanted = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), queue.groups.size()));
    const std::size_t stackSize = std::max<std::size_t>(stackBytes, PTHREAD_STACK_MIN);
    // Outlives every worker: the joins below come first.
    const platform::WorkerStacks stacks(static_cast<std::size_t>(wanted), stackSize);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackSize);

    std::vector<pthread_t> threads;
    threads.reserve(static_cast<std::size_t>(wanted));
    std::optional<BatchPolicyWhileStarting> batch(std::in_place);
    for (int i = 0; i < wanted; ++i) {
        if (stacks.valid())
            pthread_attr_setstack(&attributes, stacks.stack(static_cast<std::size_t>(i)),
                                  stacks.stackBytes());
        pthread_t thread;
        if (pthread_create(&thread, &attributes, workerMain, &queue) != 0)
            break;
        threads.push_back(thread);
    }
    batch.reset();
    pthread_attr_destroy(&attributes);

    PoolRun run;
    run.workersWanted = wanted;
    run.workersStarted = static_cast<int>(threads.size());
    if (threads.empty())
        drain(queue); // the system gave no thread: the caller's own runs them all
    for (const pthread_t thread : threads)
        pthread_join(thread, nullptr);
    return run;
}

} // namespace cli
