/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Records one apply in the history: the values the device held are saved
// before the first write goes out, and the entry is completed with the result
// afterwards. Nothing is saved for an apply that wrote nothing. A history
// that cannot be written never stops an apply: the trouble is kept as a
// warning for the caller to show.

#include "history/HistoryEntry.h"
#include "history/HistoryJournal.h"
#include "history/HistoryStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>

namespace profile
{

struct HistorySettings {
    QString directory; // empty: no history is kept
    int keep = DefaultHistoryKeep;
    QString keyFile;     // the key that protects the saved password
    QString program;     // "quillon", "quillon-cli apply", ...
    QString trustedFrom; // see HistoryStore; empty: the directory alone

    bool enabled() const { return !directory.isEmpty(); }
};

class HistoryRecorder
{
  public:
    HistoryRecorder(HistorySettings settings, const QString& device);
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // What the device held for `key` before `sent` was written; a key noted
    // twice (a retry) keeps its first reading.
    void noteBefore(const QString& key, BeforeState state, const QByteArray& before,
                    const QByteArray& sent);

    bool hasValues() const { return !entry_.values.isEmpty(); }

    // When the first save of an apply waits for the disk.
    enum class FirstSave {
        OnDisk,              // before saveBeforeWrite() returns
        OnDiskBeforeTheNext, // on a thread of its own, done before the next save
    };

    // Saves the entry as it stands, result unknown. Call before a write.
    // The later saves of an apply only go into its journal (which a crash
    // of the program leaves whole, the disk or not); the first also waits
    // for the disk, at once or, for a batch that saves before every write,
    // by the time of the next save. Then the write that follows the first
    // save may go out while its line is still on the way to the disk (it
    // is in the journal already), and a batch does not wait for the disk.
    // Returns what kept this save from its place (empty when it is there, or
    // on its way to the disk on a thread of its own), so a caller that must
    // not write without it can stop.
    QString saveBeforeWrite(FirstSave firstSave = FirstSave::OnDisk);

    // Completes the entry and folds it into the device's history file.
    // Nothing is saved when no value was noted.
    void finish(HistoryResult result, const QStringList& failedKeys = {});

    // The same, except that the fold into the history file, which waits for
    // the disk, runs on a thread of its own: the completed entry is in the
    // journal when this returns (any reader of the history sees it), and a
    // fold's trouble is logged, since no caller is left to show it.
    // waitForHistoryFolds() waits for the folds in hand.
    void finishInBackground(HistoryResult result, const QStringList& failedKeys = {});

    const HistoryEntry& entry() const { return entry_; }
    // Every problem met (damaged file set aside, unwritable file), one per line.
    QStringList warnings() const { return warnings_; }

  private:
    void complete(HistoryResult result, const QStringList& failedKeys);
    QString awaitFirstSave(); // the first save's error, once
    void note(const QString& warning, const QString& error = QString());
    void keepWarnings(const QStringList& texts);

    HistorySettings settings_;
    HistoryEntry entry_;
    QStringList warnings_;
    std::unique_ptr<HistoryJournal> journal_ = std::make_unique<HistoryJournal>();
    int savedValues_ = 0;
    std::future<QString> firstSave_;
};

// Waits up to `milliseconds` for the folds finishInBackground() started;
// false when some are still running. The program waits for them on its way
// out as well.
bool waitForHistoryFolds(int milliseconds = 5000);

} // namespace profile
