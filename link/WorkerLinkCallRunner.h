/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Runs each library call on one long-lived worker thread and waits for it in
// a local event loop, so the calling thread keeps painting, moving and
// answering input for as long as the device takes to answer. The caller sees
// a plain blocking call: it returns only when the library call has returned.
//
// Events handled during the wait may start other handlers; whoever installs
// this runner keeps device actions from overlapping (one action at a time),
// and calls of one action never overlap because each waits for the last.

#include "link/LinkCallRunner.h"

#include <QThread>

namespace quillon::link
{

class WorkerLinkCallRunner : public LinkCallRunner
{
  public:
    WorkerLinkCallRunner();
    // Waits for a call in progress (bounded by the library's time-out).
    ~WorkerLinkCallRunner() override;
    WorkerLinkCallRunner(const WorkerLinkCallRunner&) = delete;
    WorkerLinkCallRunner& operator=(const WorkerLinkCallRunner&) = delete;

    void run(const std::function<void()>& call) override;

  private:
    QThread worker_;
    QObject* onWorker_; // lives on worker_; calls are queued to it
};

} // namespace quillon::link
