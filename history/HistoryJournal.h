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
// open: a journal that can be locked belongs to nobody and is left over. A
// journal takes its name only once it is locked and holds its first line
// (it is made under a name that no reader takes for a journal), so no other
// program's save can find a new journal empty and unlocked.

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

    // Creates the journal of `entry`, private to the user, in the journal
    // folder of `historyFile` (the caller makes and checks the folder),
    // locked, with the whole entry as its first line; `durable` waits until
    // the line and the journal's name are on the disk. Returns an error text
    // when it cannot.
    QString createBeside(const QString& historyFile, const HistoryEntry& entry, bool durable);
    bool isOpen() const { return fd_ >= 0; }

    // Adds what the entry gained since the last line (the whole entry once it
    // has a result); `durable` waits until it is on the disk.
    QString record(const HistoryEntry& entry, bool durable);

    // Waits until what was recorded is on the disk.
    QString sync();

    // Removes the journal once its entry is in the history file.
    void removeFile();

  private:
    QString append(const HistoryEntry& entry);

    int fd_ = -1;
    QString path_;
    qsizetype valuesWritten_ = -1; // -1: no whole entry written yet
    bool nameOnDisk_ = false;      // the folder was synced after the rename
};

// Called between the creation of a new journal and its lock: a seam for a
// test that holds an apply there while another program saves.
void setJournalCreatedHook(void (*hook)(const QString& path));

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

struct PendingJournals {
    QList<PendingJournal> journals; // in the order of their entries' times
    QString problem;                // the folder or a journal is not the user's own
};

// The journals beside `historyFile`; none when the folder or any journal in
// it is not to be trusted.
PendingJournals pendingJournals(const QString& historyFile);

} // namespace profile
