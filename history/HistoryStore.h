/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The history on disk: one JSON file per device in the history directory,
// private to the user (directory 0700, files 0600), replaced atomically on
// every save so that a crash leaves the old file or the new one, never half
// of either. A file that cannot be read as a history is moved aside, named
// in a warning, and the device starts a new history: never fatal. An apply
// in progress keeps its entry in a journal beside the file (HistoryJournal)
// until it is folded in.

#include "history/HistoryEntry.h"
#include "history/HistoryJournal.h"

#include <QList>
#include <QString>

namespace profile
{

inline constexpr int DefaultHistoryKeep = 100;

struct HistoryLoad {
    QList<HistoryEntry> entries; // oldest first
    QString warning;             // a damaged file was set aside, or the file is unreadable
};

class HistoryStore
{
  public:
    // keep: how many entries per device survive a save (at least 1).
    explicit HistoryStore(QString directory, int keep = DefaultHistoryKeep);

    const QString& directory() const { return directory_; }
    QString fileFor(const QString& device) const;

    // The entries of the file and, after them, those of the journals beside
    // it that are not folded in yet (an apply in progress, or one whose
    // program died).
    HistoryLoad load(const QString& device) const;

    // Makes the directory, creates the journal of `entry`'s apply and puts
    // the entry as it stands in it (on the disk when `durable`). Returns an
    // error text.
    QString startJournal(HistoryJournal& journal, const HistoryEntry& entry,
                         bool durable = true) const;

    // Adds the entry, or replaces the one with its id, then drops the oldest
    // beyond `keep`. Returns an error text when the file could not be
    // written; `warning` receives a damaged file's notice. A durable save
    // waits until the file is on the disk; any save is atomic, so a program
    // that dies leaves the last one complete. Journals left over by programs
    // that died are folded in on the way (one that cannot be read is set
    // aside like a damaged file).
    QString save(const HistoryEntry& entry, QString* warning = nullptr, bool durable = true) const;

  private:
    HistoryLoad loadUnlocked(const QString& file) const;
    QString preparedDirectory() const;

    QString directory_;
    int keep_;
};

} // namespace profile
