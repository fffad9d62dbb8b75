// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/WorkerLinkCallRunner.h"

#include <QEventLoop>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace quillon::link
{

namespace
{

constexpr std::chrono::milliseconds QuickAnswer{1};

// Qt's event queue orders a posted call after its posting with futexes that
// a thread sanitizer cannot see, so it would take every read of the posted
// call's captures for a race. The posting is done under this lock and the
// call takes it before it reads anything: an order every checker sees, for
// the cost of an uncontended lock.
std::mutex postingLock;

} // namespace

WorkerLinkCallRunner::WorkerLinkCallRunner() : onWorker_(new QObject)
{
    worker_.setObjectName(QStringLiteral("link calls"));
    onWorker_->moveToThread(&worker_);
    QObject::connect(&worker_, &QThread::finished, onWorker_, &QObject::deleteLater);
}

WorkerLinkCallRunner::~WorkerLinkCallRunner()
{
    if (!worker_.isRunning()) {
        delete onWorker_;
        return;
    }
    worker_.quit();
    worker_.wait();
}

void WorkerLinkCallRunner::run(const std::function<void()>& call)
{
    // Off the application's thread (no application, the worker itself, a
    // thread of its own) there is no event loop to keep alive, and from the
    // worker itself waiting for the worker could never end.
    if (!onApplicationThread()) {
        call();
        return;
    }
    if (!worker_.isRunning())
        worker_.start();

    QEventLoop waiting;
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::exception_ptr failure;

    std::unique_lock posting(postingLock);
    QMetaObject::invokeMethod(
        onWorker_,
        [&] {
            postingLock.lock();
            postingLock.unlock();
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
            // Posted before `done` is set: once the caller sees `done` it may
            // destroy the loop, which then drops the posted quit with it.
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
            const std::lock_guard lock(mutex);
            done = true;
            doneChanged.notify_one();
        },
        Qt::QueuedConnection);
    posting.unlock();

    // A device that answers at once is waited for here: the window's event
    // loop would cost more than the exchange, and a millisecond goes unseen.
    std::unique_lock lock(mutex);
    if (!doneChanged.wait_for(lock, QuickAnswer, [&] { return done; })) {
        lock.unlock();
        waiting.exec();
        lock.lock();
        // The loop also ends when the application leaves all its loops; the
        // call still has to end before its buffers go out of scope.
        doneChanged.wait(lock, [&] { return done; });
    }
    lock.unlock();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace quillon::link
