// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkCallRunner.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace quillon::link
{

namespace
{

// Keeps the runner that library calls go through: a pointer swapped in and out by
// ScopedLinkCallRunner, with an inline runner standing in while it is null.
class InlineRunner : public LinkCallRunner
{
  public:
    void run(const std::function<void()>& call) override { call(); }
};

InlineRunner inlineRunner;
// Atomic because fleet workers read it from threads of their own.
std::atomic<LinkCallRunner*> installed{nullptr};

} // namespace

LinkCallRunner& linkCallRunner()
{
    // Loaded once, so test and use agree.
    LinkCallRunner* runner = installed.load();
    return runner ? *runner : inlineRunner;
}

ScopedLinkCallRunner::ScopedLinkCallRunner(LinkCallRunner& runner)
    : previous_(installed.exchange(&runner))
{
}

ScopedLinkCallRunner::~ScopedLinkCallRunner()
{
    // Nested scopes must end in reverse order, or an ended runner could be reinstalled.
    installed.store(previous_);
}

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace quillon::link
