/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Tells a person at a terminal how the run goes: a live line on standard
// error ("37/500 done, 2 failed, 1 unreachable"), then a summary.

#include "cli/DeviceResult.h"

#include <QElapsedTimer>
#include <cstdio>
#include <mutex>

namespace cli
{

struct Tally {
    int done = 0;
    int ok = 0;
    int changed = 0;
    int failed = 0;
    int unreachable = 0;

    void count(DeviceStatus status);
};

QString progressText(const Tally& tally, int total);
QString summaryText(const Tally& tally, int total, qint64 elapsedMs, bool check);

// Exit status of an apply run: 0 all ok or changed, 2 some failed,
// 4 some unreachable, 6 both.
int applyExitStatus(const Tally& tally);

class Progress
{
  public:
    // live: redraw the progress line (standard error is a terminal).
    Progress(int total, bool live, std::FILE* out = stderr);

    // Safe from any worker.
    void record(const DeviceResult& result);
    // The summary, and for each device that did not succeed, one line.
    void finish(bool check);

    Tally tally() const;

  private:
    void redraw();

    mutable std::mutex mutex_;
    Tally tally_;
    int total_;
    bool live_;
    std::FILE* out_;
    QElapsedTimer clock_;
    qint64 lastDraw_ = -1000;
    QStringList problems_;
};

} // namespace cli
