/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the history is trusted with on disk is the user's own: every folder
// from the program's state folder down to a device's journals, and every
// file in them, is owned by the user, writable by nobody else and no
// symbolic link. Anyone who could write there could plant an entry that a
// restore sends to a device, or remove the journal of a running apply.
// Each check is made on what was opened (fstat on the descriptor), never on
// a path that may have changed since. Folders are synced after a name in
// them is created, renamed or removed, so a power cut keeps what a later
// step relies on.

#include <QString>

namespace profile
{

// An opened folder or file of the history, or why it is not to be trusted.
class TrustedHandle
{
  public:
    TrustedHandle() = default;
    TrustedHandle(int fd, QString problem, bool missing);
    ~TrustedHandle();
    TrustedHandle(TrustedHandle&& other) noexcept;
    TrustedHandle& operator=(TrustedHandle&& other) noexcept;
    TrustedHandle(const TrustedHandle&) = delete;
    TrustedHandle& operator=(const TrustedHandle&) = delete;

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    bool missing() const { return missing_; } // not there (and not made)
    // "history folder /x is writable by others (mode 1777)"; empty when
    // opened and trusted, or merely missing.
    const QString& problem() const { return problem_; }
    int release();

  private:
    int fd_ = -1;
    QString problem_;
    bool missing_ = false;
};

// Why what `fd` has open is not the user's own ("<what> <path> is ..."),
// or nothing. `what` names it for the user: "history folder", "history file".
QString untrustedBecause(int fd, const QString& what, const QString& path);

// The folders from `top` down to `folder` (`top` itself when `folder` is not
// below it), each opened without following a symbolic link and checked.
// `make`: missing folders are made private (0700) and their parents synced.
// The handle is that of `folder`.
TrustedHandle openHistoryFolders(const QString& top, const QString& folder, bool make);

// One folder below an opened and trusted one, likewise.
TrustedHandle openHistorySubfolder(int parent, const QString& parentPath, const QString& name,
                                   bool make);

// A file of the history, opened with `flags` (O_NOFOLLOW and O_CLOEXEC are
// added; a created file is 0600) and checked.
TrustedHandle openHistoryFile(const QString& path, int flags, const QString& what);

// Waits until the names in the folder are on the disk. False when it failed.
bool syncFolder(const QString& path);
bool syncFolder(int fd, const QString& path);

// Called after each folder sync with the folder's path: a seam for a test
// that checks what is on the disk by then.
void setFolderSyncedHook(void (*hook)(const QString& path));

} // namespace profile
