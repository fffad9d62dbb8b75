// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/DiscoveryScan.h"

#include "platform/WorkerStacks.h"

#include <QThread>
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace quillon::link
{

namespace
{

constexpr int InitialWorkers = 16;
constexpr unsigned long GrowthLookMs = 10;

class Search
{
  public:
    Search(const DiscoveryPlan& plan, const DiscoveryHandlers& handlers,
           const std::atomic<bool>* stop)
        : plan_(plan), handlers_(handlers), stop_(stop), addresses_(plan.targets.addressCount())
    {
        counts_.total = addresses_ + std::uint64_t(plan.serial.size());
    }

    void work()
    {
        while (!stopRequested()) {
            const std::uint64_t index = next_.fetch_add(1);
            if (index >= counts_.total)
                break;
            if (index < addresses_)
                probeAddress(plan_.targets.address(index));
            else
                probePort(plan_.serial.at(qsizetype(index - addresses_)));
        }
        // A worker's last step is under the lock that the caller's counts()
        // takes after joining it: QThread::wait() orders the two with futexes
        // a thread sanitizer cannot see, this lock with one it can.
        const std::lock_guard lock(mutex_);
    }

    bool allClaimed() const { return next_.load() >= counts_.total || stopRequested(); }

    std::uint64_t probedCount()
    {
        const std::lock_guard lock(mutex_);
        return counts_.probed;
    }

    DiscoveryCounts counts()
    {
        const std::lock_guard lock(mutex_);
        counts_.stopped = stopRequested() && counts_.probed < counts_.total;
        return counts_;
    }

  private:
    bool stopRequested() const { return stop_ && stop_->load(); }

    void probeAddress(std::uint32_t address)
    {
        FoundDevice found;
        found.address = ipv4Text(address);
        found.ipv4 = address;
        found.port = plan_.port;
        found.deviceNumber = plan_.limits.deviceNumber;
        found.result = probeTcpAddress(address, plan_.port, plan_.limits);
        record(found);
    }

    // Each rate in turn until one gives a device; what answered best is told.
    void probePort(const SerialProbeTarget& target)
    {
        FoundDevice best;
        best.serial = true;
        best.address = target.device;
        best.deviceNumber = plan_.limits.deviceNumber;
        bool first = true;
        for (const std::int32_t baud : plan_.baudRates) {
            const ProbeResult result = probeSerialPort(target.portName, baud, plan_.limits);
            if (first || int(result.state) < int(best.result.state)) {
                best.result = result;
                best.baud = baud;
            }
            first = false;
            if (result.state == ProbeState::Device || result.state == ProbeState::Refused ||
                stopRequested())
                break;
        }
        record(best);
    }

    void record(const FoundDevice& found)
    {
        const std::lock_guard lock(mutex_);
        ++counts_.probed;
        switch (found.result.state) {
        case ProbeState::Device:
            ++counts_.devices;
            break;
        case ProbeState::NoAnswer:
            ++counts_.noAnswer;
            break;
        case ProbeState::NoSession:
            ++counts_.noSession;
            break;
        case ProbeState::Silent:
            ++counts_.silent;
            break;
        case ProbeState::Refused:
            ++counts_.refused;
            break;
        }
        const bool answered = found.result.state == ProbeState::Device ||
                              found.result.state == ProbeState::NoAnswer ||
                              found.result.state == ProbeState::NoSession;
        if (answered && handlers_.found)
            handlers_.found(found);
        if (handlers_.progress)
            handlers_.progress(counts_.probed, counts_.total);
    }

    const DiscoveryPlan& plan_;
    const DiscoveryHandlers& handlers_;
    const std::atomic<bool>* stop_;
    const std::uint64_t addresses_;
    std::atomic<std::uint64_t> next_{0};
    std::mutex mutex_;
    DiscoveryCounts counts_;
};

} // namespace

DiscoveryCounts runDiscovery(const DiscoveryPlan& plan, const DiscoveryHandlers& handlers,
                             const std::atomic<bool>* stop)
{
    Search search(plan, handlers, stop);
    const std::uint64_t total = plan.targets.addressCount() + std::uint64_t(plan.serial.size());
    const int workers = int(std::min<std::uint64_t>(std::uint64_t(std::max(plan.jobs, 1)), total));
    std::vector<std::unique_ptr<QThread>> threads;
    threads.reserve(size_t(workers));
    const auto startWorkers = [&](int count) {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<QThread> thread(QThread::create([&search] { search.work(); }));
            thread->setStackSize(uint(platform::workerStackBytes()));
            thread->start();
            // A thread the system refused neither runs nor has finished.
            if (!thread->isRunning() && !thread->isFinished())
                return false;
            threads.push_back(std::move(thread));
        }
        return true;
    };

    // Addresses that answer at once keep a few workers busy, and more would
    // only contend for the processor; addresses that keep workers waiting
    // (silent ones, slow links) call for every worker allowed. So the search
    // starts small and doubles while its workers complete less than one probe
    // each per look.
    bool more = startWorkers(std::min(workers, InitialWorkers));
    std::uint64_t lastProbed = 0;
    while (more && int(threads.size()) < workers && !search.allClaimed()) {
        QThread::msleep(GrowthLookMs);
        const std::uint64_t probed = search.probedCount();
        if (probed - lastProbed < threads.size())
            more = startWorkers(std::min(int(threads.size()), workers - int(threads.size())));
        lastProbed = probed;
    }
    if (threads.empty())
        search.work(); // no thread to be had: the caller's own does the work
    for (const auto& thread : threads)
        thread->wait();
    return search.counts();
}

QList<SerialProbeTarget> serialProbeTargets(const QStringList& devices)
{
    QList<SerialProbeTarget> targets;
    for (const QString& device : devices) {
        const bool comPort = device.startsWith(QLatin1String("com"), Qt::CaseInsensitive);
        targets << SerialProbeTarget{device, comPort ? device.toUpper() : device};
    }
    return targets;
}

} // namespace quillon::link
