/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The journal of one apply in progress, in a folder beside the device's
// history file ("<file>.pending/<id>"): a folder per device, so that finding
// a device's journals never reads the names of a thousand other devices'
// files. A batch must not wait on the disk before every
// write, yet what it is about to replace has to be kept first: each save
// appends one JSON line to a file that stays open (a small write into the
// page cache, which a crash of the program does not lose). Only the first
// line waits for the disk. The first line and the last (the completed entry)
// hold the whole entry; the lines between add the values noted since
// ({"more": [...]}). Once the apply is over the entry is folded into the
// history file and the journal removed; a journal whose program died is
// folded by the next save.
//
// The writer holds an advisory lock on its journal for as long as it is
// open: a journal that can be locked belongs to nobody and is left over.

#include "history/HistoryEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace profile
{

class HistoryJournal
{
  public:
    HistoryJournal() = default;
    ~HistoryJournal(); // closes (and unlocks), leaving the file for a fold
    HistoryJournal(const HistoryJournal&) = delete;
    HistoryJournal& operator=(const HistoryJournal&) = delete;

    // Creates the journal of entry `id`, private to the user, in the journal
    // folder of `historyFile` (the caller makes the folder), and locks it.
    // Returns an error text when it cannot.
    QString createBeside(const QString& historyFile, const QString& id);
    bool isOpen() const { return fd_ >= 0; }

    // Adds what the entry gained since the last line (the whole entry once it
    // has a result); `durable` waits until it is on the disk.
    QString record(const HistoryEntry& entry, bool durable);

    // Waits until what was recorded is on the disk.
    QString sync();

    // Removes the journal once its entry is in the history file.
    void removeFile();

  private:
    int fd_ = -1;
    QString path_;
    qsizetype valuesWritten_ = -1; // -1: no whole entry written yet
};

// The folder of a history file's journals: "<file>.pending".
QString historyJournalFolder(const QString& historyFile);

// The entry a journal's bytes hold; a line cut short by a crash is passed
// over. Nothing when no line holds a whole entry.
std::optional<HistoryEntry> lastJournalEntry(const QByteArray& bytes);

struct PendingJournal {
    QString path;
    std::optional<HistoryEntry> entry; // nothing: no line of it could be read
    bool live = false;                 // its program still has it open
};

// The journals beside `historyFile`, in the order of their entries' times.
QList<PendingJournal> pendingJournals(const QString& historyFile);

} // namespace profile
