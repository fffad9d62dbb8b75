/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The history on disk: one JSON file per device in the history directory,
// private to the user (directory 0700, files 0600), replaced atomically on
// every save so that a crash leaves the old file or the new one, never half
// of either. An entry this version cannot read stays in the file as it is.
// A file that is not a history at all is moved aside by the next save, named
// in a warning, and the device starts a new history: never fatal. Reading
// the history moves and rewrites nothing. An apply in progress keeps its
// entry in a journal beside the file (HistoryJournal) until it is folded in.
// Nothing is read from or kept in folders or files that are not the user's
// own (HistoryFolder).

#include "history/HistoryEntry.h"
#include "history/HistoryJournal.h"

#include <QList>
#include <QString>

namespace profile
{

inline constexpr int DefaultHistoryKeep = 100;

struct HistoryLoad {
    QList<HistoryEntry> entries; // oldest first, unreadable ones among them
    QString warning;             // a damaged file or journal, left as it is
    // The history cannot be used ("history folder /x is writable by others
    // (mode 1777)"): nothing was read.
    QString problem;
};

class HistoryStore
{
  public:
    // keep: how many entries per device survive a save (at least 1).
    // trustedFrom: the highest folder that is the history's own (the
    // program's state folder); every folder from it down to `directory` is
    // checked. Empty: `directory` alone.
    explicit HistoryStore(QString directory, int keep = DefaultHistoryKeep,
                          QString trustedFrom = QString());

    const QString& directory() const { return directory_; }
    QString fileFor(const QString& device) const;

    // The entries of the file and, after them, those of the journals beside
    // it that are not folded in yet (an apply in progress, or one whose
    // program died).
    HistoryLoad load(const QString& device) const;

    // Makes the history's folders when missing and checks that they are the
    // user's own and writable, and, for a `device`, that its file, journals
    // and lock file are too: empty, or why no history can be kept there
    // ("history folder /x is writable by others (mode 1777)"). Every save
    // and journal checks again.
    QString prepare(const QString& device = QString()) const;

    // Makes the directory, creates the journal of `entry`'s apply and puts
    // the entry as it stands in it (on the disk when `durable`). Returns an
    // error text.
    QString startJournal(HistoryJournal& journal, const HistoryEntry& entry,
                         bool durable = true) const;

    // Adds the entry, or replaces the one with its id, then drops the oldest
    // beyond `keep`. Returns an error text when the file could not be
    // written or is not to be trusted; `warning` receives a damaged file's
    // notice. A durable save waits until the file and its name are on the
    // disk; any save is atomic, so a program that dies leaves the last one
    // complete. The recovery of left-overs runs on the way.
    QString save(const HistoryEntry& entry, QString* warning = nullptr, bool durable = true) const;

  private:
    QString directory_;
    int keep_;
    QString trustedFrom_;
};

} // namespace profile
