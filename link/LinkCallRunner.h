/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Every call into the terminal communication library passes through here, so
// that whoever drives the link decides where a call waits. By default a call
// runs on the caller's thread (the command-line tool keeps that); the window
// installs a runner that makes the call on a worker thread while its own
// event loop keeps running, so a silent device never freezes it.

#include <functional>
#include <type_traits>
#include <utility>

namespace quillon::link
{

class LinkCallRunner
{
  public:
    virtual ~LinkCallRunner() = default;
    // Runs `call` to its end before returning; an error it raises comes out
    // here. One call at a time: the next starts only after this one returned.
    virtual void run(const std::function<void()>& call) = 0;
};

// The runner in use: the one installed last, else one that runs inline.
LinkCallRunner& linkCallRunner();

// Whether the caller runs on the application's own thread, the one whose
// event loop keeps the window alive; false without an application.
bool onApplicationThread();

// Installs a runner for its own lifetime; the one before comes back after.
class ScopedLinkCallRunner
{
  public:
    explicit ScopedLinkCallRunner(LinkCallRunner& runner);
    ~ScopedLinkCallRunner();
    ScopedLinkCallRunner(const ScopedLinkCallRunner&) = delete;
    ScopedLinkCallRunner& operator=(const ScopedLinkCallRunner&) = delete;

  private:
    LinkCallRunner* previous_;
};

// One library call through the runner in use, with its result.
template <typename Call> auto runLinkCall(Call&& call) -> std::invoke_result_t<Call&>
{
    using Result = std::invoke_result_t<Call&>;
    if constexpr (std::is_void_v<Result>) {
        linkCallRunner().run([&] { call(); });
    } else {
        Result result{};
        linkCallRunner().run([&] { result = call(); });
        return result;
    }
}

} // namespace quillon::link
