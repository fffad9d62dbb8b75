/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Stacks for the worker threads, carved from one mapping, each with a guard
// page below it. Left to the thread library, every worker maps its own stack
// and every join unmaps one that another CPU has touched, which interrupts
// that CPU to flush its address cache: with a thousand workers that was a
// fifth of the program's system time before any device was reached. Here the
// whole region is unmapped once, after the last join.

#include <cstddef>

namespace platform
{

// A worker that holds one device link needs little stack: the deepest path is
// a library call with a frame buffer of about a kilobyte. Sanitizer builds
// get more. The fleet's workers and the device search's take this size.
std::size_t workerStackBytes();

class WorkerStacks
{
  public:
    // `count` stacks of at least `bytesEach` bytes; when the system refuses
    // the mapping, valid() is false and the threads get stacks of their own.
    WorkerStacks(std::size_t count, std::size_t bytesEach);
    ~WorkerStacks();
    WorkerStacks(const WorkerStacks&) = delete;
    WorkerStacks& operator=(const WorkerStacks&) = delete;

    bool valid() const { return region_ != nullptr; }
    std::size_t count() const { return count_; }
    // The lowest usable address of stack `index` (0 <= index < count()) and
    // the usable size, as pthread_attr_setstack() takes them.
    void* stack(std::size_t index) const;
    std::size_t stackBytes() const { return stackBytes_; }

  private:
    void release();

    char* region_ = nullptr;
    std::size_t regionBytes_ = 0;
    std::size_t count_ = 0;
    std::size_t guardBytes_ = 0;
    std::size_t stackBytes_ = 0;
};

} // namespace platform
