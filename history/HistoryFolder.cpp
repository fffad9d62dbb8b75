// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace profile
{

namespace
{

QString modeText(mode_t mode)
{
    // The mask drops the file type bits and keeps the permission bits with setuid, setgid and
    // sticky, so a folder's st_mode of 041777 reads "1777".
    return QString::asprintf("%04o", static_cast<unsigned>(mode & 07777));
}

QString userText(uid_t uid)
{
    // getpwuid gives null for a uid without an account, which is then shown as its number. Its
    // result lies in storage that later calls reuse, so the name is copied at once.
    if (const passwd* account = ::getpwuid(uid); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return QStringLiteral("uid %1").arg(uid);
}

QString openProblem(const QString& what, const QString& path, int error)
{
    // O_NOFOLLOW with O_DIRECTORY refuses a link as "not a directory"; the
    // trust was refused already, this only words why.
    struct stat status {
    };
    // lstat looks at the link itself where stat would follow it. It may also overwrite errno,
    // which is why the failed open's error comes in as a parameter.
    const bool there = ::lstat(QFile::encodeName(path).constData(), &status) == 0;
    if (error == ELOOP || (error == ENOTDIR && there && S_ISLNK(status.st_mode)))
        return QStringLiteral("%1 %2 is a symbolic link").arg(what, path);
    if (error == ENOTDIR && there)
        return QStringLiteral("%1 %2 is not a folder").arg(what, path);
    return QStringLiteral("%1 %2 cannot be opened: %3")
        .arg(what, path, QString::fromLocal8Bit(std::strerror(error)));
}

// Takes over `fd`: a refused descriptor is closed here and only its problem returned, an accepted
// one belongs to the handle from then on.
TrustedHandle checked(int fd, const QString& what, const QString& path)
{
    QString problem = untrustedBecause(fd, what, path);
    if (!problem.isEmpty()) {
        ::close(fd);
        return TrustedHandle(-1, std::move(problem), false);
    }
    return TrustedHandle(fd, QString(), false);
}

const QString FolderWhat = QStringLiteral("history folder");

std::atomic<void (*)(const QString&)> folderSyncedHook{nullptr};

} // namespace

TrustedHandle::TrustedHandle(int fd, QString problem, bool missing)
    : fd_(fd), problem_(std::move(problem)), missing_(missing)
{
}

TrustedHandle::~TrustedHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
TrustedHandle::TrustedHandle(TrustedHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), problem_(std::move(other.problem_)),
      missing_(other.missing_)
{
}

TrustedHandle& TrustedHandle::operator=(TrustedHandle&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        problem_ = std::move(other.problem_);
        missing_ = other.missing_;
    }
    return *this;
}

int TrustedHandle::release()
{
    // The caller has to close the descriptor from here on; the handle reads as not open and its
    // destructor does nothing.
    return std::exchange(fd_, -1);
}

QString untrustedBecause(int fd, const QString& what, const QString& path)
{
    struct stat status {
    };
    if (::fstat(fd, &status) != 0)
        return QStringLiteral("%1 %2 cannot be examined: %3")
            .arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 %2 is a symbolic link").arg(what, path);
    // Compared with the effective user, so a folder owned by root is refused too unless the
    // program runs as root.
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 %2 belongs to another user (%3)")
            .arg(what, path, userText(status.st_uid));
    if (status.st_mode & S_IWOTH)
        return QStringLiteral("%1 %2 is writable by others (mode %3)")
            .arg(what, path, modeText(status.st_mode));
    if (status.st_mode & S_IWGRP)
        return QStringLiteral("%1 %2 is writable by its group (mode %3)")
            .arg(what, path, modeText(status.st_mode));
    return QString();
}

TrustedHandle openHistorySubfolder(int parent, const QString& parentPath, const QString& name,
                                   bool make)
{
    const QString path = parentPath + QLatin1Char('/') + name;
    const QByteArray encoded = QFile::encodeName(name);
    // O_NOFOLLOW guards only the last part of a path. Opening a single name relative to an already
    // checked parent therefore leaves no part through which a link could be followed.
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, encoded.constData(), Flags);
    if (fd < 0 && errno == ENOENT) {
        if (!make)
            return TrustedHandle(-1, QString(), true);
        // EEXIST means someone made the folder since the first open. That is no failure: the open
        // below takes whatever is there, and checked() refuses it if it is not the user's own.
        if (::mkdirat(parent, encoded.constData(), 0700) != 0 && errno != EEXIST)
            return TrustedHandle(
                -1,
                QStringLiteral("%1 %2 cannot be made: %3")
                    .arg(FolderWhat, path, QString::fromLocal8Bit(std::strerror(errno))),
                false);
        // The new folder's name lives in its parent.
        syncFolder(parent, parentPath);
        fd = ::openat(parent, encoded.constData(), Flags);
    }
    // Reached by the first open's failure (other than ENOENT) or by the second's; errno still
    // belongs to whichever came last.
    if (fd < 0)
        return TrustedHandle(-1, openProblem(FolderWhat, path, errno), false);
    return checked(fd, FolderWhat, path);
}

TrustedHandle openHistoryFolders(const QString& top, const QString& folder, bool make)
{
    const QString cleanTop = QDir::cleanPath(top.isEmpty() ? folder : top);
    const QString cleanFolder = QDir::cleanPath(folder);
    // The added slash keeps "/state2" from counting as below "/state". An empty `top` was replaced
    // by `folder`, which is not below itself, so then only that one folder is opened.
    const bool below = cleanFolder.startsWith(cleanTop + QLatin1Char('/'));
    const QString first = below ? cleanTop : cleanFolder;

    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(QFile::encodeName(first).constData(), Flags);
    if (fd < 0 && errno == ENOENT) {
        if (!make)
            return TrustedHandle(-1, QString(), true);
        // The folders above the first one are not the history's; only the
        // first is made here, privately.
        const QString above = QFileInfo(first).absolutePath();
        // A failure is not looked at here: it shows when the mkdir below finds no parent.
        QDir().mkpath(above);
        if (::mkdir(QFile::encodeName(first).constData(), 0700) != 0 && errno != EEXIST)
            return TrustedHandle(
                -1,
                QStringLiteral("%1 %2 cannot be made: %3")
                    .arg(FolderWhat, first, QString::fromLocal8Bit(std::strerror(errno))),
                false);
        syncFolder(above);
        fd = ::open(QFile::encodeName(first).constData(), Flags);
    }
    if (fd < 0)
        return TrustedHandle(-1, openProblem(FolderWhat, first, errno), false);
    TrustedHandle handle = checked(fd, FolderWhat, first);
    // Done when `folder` is the first folder itself, or when the first was refused; the handle
    // then carries the reason.
    if (!below || !handle.isOpen())
        return handle;
    QString path = first;
    // Walks down one name at a time: with first "/s" and folder "/s/a/b", mid(3) gives "a/b", so
    // "a" is opened below "/s" and then "b" below "a".
    for (const QString& name :
         cleanFolder.mid(first.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        TrustedHandle next = openHistorySubfolder(handle.fd(), path, name, make);
        // The first level that is missing or refused ends the walk, and its handle tells the
        // caller which of the two it was.
        if (!next.isOpen())
            return next;
        path += QLatin1Char('/') + name;
        // The move closes the parent's descriptor, which was needed until the child had been
        // opened relative to it.
        handle = std::move(next);
    }
    return handle;
}

TrustedHandle openHistoryFile(const QString& path, int flags, const QString& what)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Also the outcome with O_CREAT in `flags` when the folder that should hold the file does
        // not exist.
        if (errno == ENOENT)
            return TrustedHandle(-1, QString(), true);
        return TrustedHandle(-1, openProblem(what, path, errno), false);
    }
    return checked(fd, what, path);
}

bool syncFolder(int fd, const QString& path)
{
    const bool synced = ::fsync(fd) == 0;
    // The hook is called whether or not the fsync succeeded. The pointer is loaded once, so a
    // change from another thread cannot turn it null between test and call.
    if (auto* hook = folderSyncedHook.load())
        hook(QDir::cleanPath(path));
    return synced;
}

bool syncFolder(const QString& path)
{
    // Opens the folder just for the sync, with no ownership check. If it cannot be opened the
    // result is false and the hook is not called.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = syncFolder(fd, path);
    ::close(fd);
    return synced;
}

void setFolderSyncedHook(void (*hook)(const QString& path))
{
    folderSyncedHook = hook;
}

} // namespace profile
