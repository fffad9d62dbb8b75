/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The history of the window's "&Set": the device as the page names it, and
// the batch's hooks that keep each value before it is replaced.

#include "history/HistoryRecorder.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace quillon::link
{
struct BatchPacing;
}

namespace app
{

struct AppSettingsPaths;

// "keep" read from options.ini ("HistoryKeep"); anything but a whole number
// of at least 1 means the default.
int historyKeepFrom(const QString& settingText);

// Why no history can be kept in the window's history folder (not the
// user's own, or not writable), or nothing: asked before a link opens, so
// that nothing is sent that the history could not put back.
QString windowHistoryProblem(const AppSettingsPaths& paths, const QString& device);

// Shows that problem in a warning box ("Notice"); true when there was one.
bool refusedForHistory(const AppSettingsPaths& paths, const QString& device);

class WindowHistory
{
  public:
    // No history (every call does nothing) when the paths name no directory.
    WindowHistory(const AppSettingsPaths& paths, int keep, const QString& device,
                  const QStringList& options);

    // Sets the batch's beforeSend and entryDone. They run on the link worker,
    // one at a time, while the window waits for the batch.
    void watch(quillon::link::BatchPacing& pacing);

    // Completes the entry once the batch is over (saved only if it wrote).
    void finish();

    QStringList warnings() const;

  private:
    std::unique_ptr<profile::HistoryRecorder> recorder_;
    QStringList keys_;
    QHash<QString, QByteArray> sent_;
    QHash<QString, bool> onDevice_;
};

} // namespace app
