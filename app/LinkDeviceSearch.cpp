// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LinkDeviceSearch.h"

#include "discovery/DiscoveryScan.h"
#include "profile/ModemKeys.h"
#include "serial/SerialPortList.h"

#include <QCoreApplication>
#include <QRegularExpression>

using namespace dialogs;
using namespace profile;
using namespace quillon::link;

namespace app
{

namespace
{

// Turns a search request into a discovery plan and runs it on a worker thread. start checks the
// request on the caller's thread and returns an error text, or an empty string once the worker is
// started. The worker emits found and progress as it goes, then searchEnded, which is queued so
// that ended can join the thread and clear running_ before finished goes out.
SearchHit hitOf(const FoundDevice& found)
{
    SearchHit hit;
    hit.serial = found.serial;
    hit.address = found.address;
    hit.port = found.port;
    hit.baud = found.baud;
    hit.deviceNumber = found.deviceNumber;
    hit.state = probeStateText(found.result.state);
    hit.os = found.result.os;
    hit.modemType = found.result.modemType;
    hit.apn = found.result.apn;
    hit.elapsedMs = found.result.elapsedMs;
    return hit;
}

} // namespace

LinkDeviceSearch::LinkDeviceSearch(QObject* parent) : DeviceSearch(parent)
{
    qRegisterMetaType<SearchHit>();
    connect(this, &LinkDeviceSearch::searchEnded, this, &LinkDeviceSearch::ended,
            Qt::QueuedConnection);
}

LinkDeviceSearch::~LinkDeviceSearch()
{
    // Raised before the wait, which would otherwise last for the rest of the search. The worker
    // uses this object, so it must end first.
    stop();
    if (thread_)
        thread_->wait();
}

QString LinkDeviceSearch::start(const SearchRequest& request)
{
    if (running_)
        return QCoreApplication::translate("FindDevices", "A search is running.");
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    const QStringList texts = request.range.split(separators, Qt::SkipEmptyParts);
    DiscoveryPlan plan;
    if (!texts.isEmpty()) {
        const auto parsed = parseDiscoveryTargets(texts);
        if (!parsed)
            return parsed.problem();
        plan.targets = *parsed;
    } else if (!request.serialPorts) {
        return QCoreApplication::translate("FindDevices",
                                           "Give a range to search, or tick \"Serial ports\".");
    }
    if (plan.targets.addressCount() > MaxAddresses)
        return QCoreApplication::translate("FindDevices",
                                           "The range holds %1 addresses, more than %2: narrow it.")
            .arg(plan.targets.addressCount())
            .arg(MaxAddresses);

    QStringList serialDevices = plan.targets.serialPorts;
    if (request.serialPorts || plan.targets.serialPortList)
        for (const platform::SerialPortInfo& port : platform::presentSerialPorts())
            if (!serialDevices.contains(port.device))
                serialDevices << port.device;
    plan.serial = serialProbeTargets(serialDevices);
    plan.baudRates = {request.baud};
    plan.port = request.port;
    plan.limits =
        ProbeLimits{TimeoutMs, request.deviceNumber, modemKeyText(ModemKey::ModemType).toLatin1(),
                    modemKeyText(ModemKey::Apn).toLatin1()};
    plan.jobs = Jobs;

    if (thread_)
        thread_->wait(); // the last search's thread has ended its work already
    stop_ = false;
    running_ = true;
    thread_.reset(QThread::create([this, plan] {
        std::uint64_t devices = 0;
        DiscoveryHandlers handlers;
        handlers.found = [this, &devices](const FoundDevice& device) {
            if (device.result.state == ProbeState::Device)
                ++devices;
            emit found(hitOf(device));
        };
        handlers.progress = [this, &devices](std::uint64_t done, std::uint64_t total) {
            emit progress(done, total, devices);
        };
        const DiscoveryCounts counts = runDiscovery(plan, handlers, &stop_);
        emit searchEnded(counts.probed, counts.total, counts.devices, counts.stopped);
    }));
    thread_->start();
    return QString();
}

void LinkDeviceSearch::stop()
{
    // Returns at once; running_ stays true until ended has run.
    stop_ = true;
}

void LinkDeviceSearch::ended(quint64 done, quint64 total, quint64 devices, bool stopped)
{
    if (thread_)
        thread_->wait();
    // Cleared before the signal, so a slot on finished can call start again.
    running_ = false;
    emit finished(done, total, devices, stopped);
}

} // namespace app
