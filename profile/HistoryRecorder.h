/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Records one apply in the history: the values the device held are saved
// before the first write goes out, and the entry is completed with the result
// afterwards. Nothing is saved for an apply that wrote nothing. A history
// that cannot be written never stops an apply: the trouble is kept as a
// warning for the caller to show.

#include "profile/HistoryEntry.h"
#include "profile/HistoryStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct HistorySettings {
    QString directory; // empty: no history is kept
    int keep = DefaultHistoryKeep;
    QString keyFile; // the key that protects the saved password
    QString program; // "quillon", "quillon-cli apply", ...

    bool enabled() const { return !directory.isEmpty(); }
};

class HistoryRecorder
{
  public:
    HistoryRecorder(HistorySettings settings, const QString& device);

    // What the device held for `key` before `sent` was written; a key noted
    // twice (a retry) keeps its first reading.
    void noteBefore(const QString& key, BeforeState state, const QByteArray& before,
                    const QByteArray& sent);

    bool hasValues() const { return !entry_.values.isEmpty(); }

    // Saves the entry as it stands, result unknown. Call before a write.
    void saveBeforeWrite();

    // Completes the entry. Nothing is saved when no value was noted.
    void finish(HistoryResult result, const QStringList& failedKeys = {});

    const HistoryEntry& entry() const { return entry_; }
    // Every problem met (damaged file set aside, unwritable file), one per line.
    QStringList warnings() const { return warnings_; }

  private:
    void save(bool durable);

    HistorySettings settings_;
    HistoryEntry entry_;
    QStringList warnings_;
    int savedValues_ = -1;
};
