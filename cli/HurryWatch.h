/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What a second stop request sets going: the workers cut their batches
// short and enable and close their devices; a thread of its own gives them
// HurryBoundMs for it and then ends the run (report lines for the devices
// still in hand, and the exit), whether or not a library call is still
// waiting on a silent device.

#include <functional>
#include <mutex>
#include <thread>

namespace cli
{

inline constexpr int HurryBoundMs = 3000;

class HurryWatch
{
  public:
    // endRun does not return: it ends the program.
    explicit HurryWatch(std::function<void()> endRun);
    ~HurryWatch();
    HurryWatch(const HurryWatch&) = delete;
    HurryWatch& operator=(const HurryWatch&) = delete;

    // Every device is done: nothing is left to end early. Should the run be
    // ending early already, this waits for that end (the program's).
    void runOver();

  private:
    void watch();

    std::function<void()> endRun_;
    std::mutex ending_;
    bool finished_ = false;
    int over_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace cli
