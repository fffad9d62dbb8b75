// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryJournal.h"

#include "platform/Utf8Text.h"

#include "history/HistoryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace profile
{

namespace
{

// A write may take only part of the bytes, so it is repeated from where the last one stopped until
// nothing is left. A signal arriving before anything was written just means another try.
bool writeWhole(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure as well; carrying on without progress could loop forever.
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Whether some program holds the journal open: its lock cannot be had.
bool heldByItsWriter(int fd)
{
    // A flock lock belongs to one opening of the file, so this separate descriptor conflicts with
    // the writer's even inside the same process. If the lock can be had it is given back at once;
    // an error other than EWOULDBLOCK counts as not held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

// The name a journal has until it is locked and written; never read as one.
const QString CreatingPrefix = QStringLiteral(".creating-");

std::atomic<void (*)(const QString&)> journalCreatedHook{nullptr};

} // namespace

void setJournalCreatedHook(void (*hook)(const QString& path))
{
    journalCreatedHook = hook;
}

HistoryJournal::~HistoryJournal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString HistoryJournal::createBeside(const QString& historyFile, const HistoryEntry& entry,
                                     bool durable)
{
    const QString folder = historyJournalFolder(historyFile);
    // Set before anything can fail, so that later error texts from record() and sync() name the
    // journal.
    path_ = folder + QLatin1Char('/') + entry.id;
    const QString creating = folder + QLatin1Char('/') + CreatingPrefix + entry.id;
    // O_EXCL refuses a name that already exists instead of writing into someone else's file, and
    // O_APPEND puts each line at the end.
    const int fd = ::open(QFile::encodeName(creating).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return QStringLiteral("cannot create a file in %1: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    const auto abandon = [&](const QString& error) {
        ::close(fd);
        ::unlink(QFile::encodeName(creating).constData());
        return error;
    };
    if (auto* hook = journalCreatedHook.load())
        hook(creating);
    // The lock stays with the open file, not with its name, so it lasts through the rename below
    // until the descriptor is closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return abandon(QStringLiteral("cannot lock %1: %2")
                           .arg(creating, QString::fromLocal8Bit(std::strerror(errno))));
    fd_ = fd;
    // valuesWritten_ is still -1 here, which makes append() write the whole entry.
    QString error = append(entry);
    // Synced before the rename, so that after a power cut the final name does not stand for a file
    // without its first line. When not `durable`, this is left to a later sync().
    if (error.isEmpty() && durable && ::fdatasync(fd_) != 0)
        error = QStringLiteral("cannot write %1").arg(creating);
    if (error.isEmpty() && std::rename(QFile::encodeName(creating).constData(),
                                       QFile::encodeName(path_).constData()) != 0)
        error = QStringLiteral("cannot write %1").arg(path_);
    if (!error.isEmpty()) {
        // abandon() closes the descriptor, so the member must let go of it first or the destructor
        // would close the number again, by then perhaps another file's. Resetting the count makes
        // a new attempt start with a whole entry.
        fd_ = -1;
        valuesWritten_ = -1;
        return abandon(error);
    }
    // A failed folder sync is reported, but the journal stays open under its final name and
    // nameOnDisk_ stays false, so a later sync() tries the folder again.
    if (durable) {
        // The line was synced before the rename; the name now.
        if (!syncFolder(folder))
            return QStringLiteral("cannot write %1").arg(path_);
        nameOnDisk_ = true;
    }
    return QString();
}

QString HistoryJournal::record(const HistoryEntry& entry, bool durable)
{
    if (fd_ < 0)
        return QStringLiteral("cannot write %1").arg(path_);
    QString error = append(entry);
    if (!error.isEmpty())
        return error;
    return durable ? sync() : QString();
}

QString HistoryJournal::append(const HistoryEntry& entry)
{
    QJsonObject object;
    // A whole entry goes out first and again once there is a result, since a "more" line carries
    // neither the result nor the failed keys. Otherwise only the values past valuesWritten_ are
    // sent: with 2 written and 5 noted, those at 2, 3 and 4.
    if (valuesWritten_ < 0 || entry.result != HistoryResult::Unknown) {
        object = historyEntryToJson(entry);
    } else {
        // Nothing was noted since the last line, so no line is added and that counts as success.
        if (entry.values.size() <= valuesWritten_)
            return QString();
        QJsonArray more;
        for (qsizetype i = valuesWritten_; i < entry.values.size(); ++i)
            more.append(historyValueToJson(entry.values.at(i)));
        object[QStringLiteral("more")] = more;
    }
    // The newline ends the record: lastJournalEntry() splits on it and parses each piece by
    // itself.
    const QByteArray line = platform::jsonText(QJsonDocument(object)) + '\n';
    if (!writeWhole(fd_, line))
        return QStringLiteral("cannot write %1").arg(path_);
    // Counted only after a complete write; a failed one leaves these values due for the next
    // append.
    valuesWritten_ = entry.values.size();
    return QString();
}

// HistoryRecorder may run this on another thread. It waits for the result before it uses the
// journal again, which is what keeps fd_ and nameOnDisk_ from being used by two threads at once.
QString HistoryJournal::sync()
{
    if (fd_ < 0 || ::fdatasync(fd_) != 0)
        return QStringLiteral("cannot write %1").arg(path_);
    // The journal's name is in its folder: without this a power cut may
    // keep the line and lose the name.
    if (!nameOnDisk_) {
        if (!syncFolder(QFileInfo(path_).absolutePath()))
            return QStringLiteral("cannot write %1").arg(path_);
        // The name does not change after the rename, so one successful folder sync is enough and
        // later calls sync only the data.
        nameOnDisk_ = true;
    }
    return QString();
}

void HistoryJournal::removeFile()
{
    if (fd_ < 0)
        return;
    // Removed while still locked, so no fold can take it for a left-over.
    QFile::remove(path_);
    ::close(fd_);
    // Later calls of removeFile() now do nothing, and record() and sync() return an error.
    fd_ = -1;
}

QString historyJournalFolder(const QString& historyFile)
{
    return historyFile + QStringLiteral(".pending");
}

std::optional<HistoryEntry> lastJournalEntry(const QByteArray& bytes)
{
    // Replays the lines in order. A whole entry holding a, then "more" with b and c, gives a, b,
    // c; the completed entry that follows replaces all of it, so no value appears twice.
    std::optional<HistoryEntry> entry;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!historyJsonIsShallow(line))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject())
            continue;
        const QJsonObject object = document.object();
        if (!object.contains(QStringLiteral("more"))) {
            // A whole entry that cannot be read leaves the one found before it in place.
            if (auto whole = historyEntryFromJson(object))
                entry = std::move(whole);
            continue;
        }
        // Added values mean nothing without a whole entry before them to say which apply they
        // belong to.
        if (!entry || !object.value(QStringLiteral("more")).isArray())
            continue;
        QList<HistoryValue> more;
        for (const QJsonValue& json : object.value(QStringLiteral("more")).toArray()) {
            auto value = historyValueFromJson(json);
            if (!value) {
                // One unreadable value drops its whole line: `more` is emptied and nothing is
                // added below, while the entry gathered so far stays.
                more.clear();
                break;
            }
            more << *value;
        }
        entry->values << more;
    }
    return entry;
}

PendingJournals pendingJournals(const QString& historyFile)
{
    PendingJournals found;
    const QString folderPath = historyJournalFolder(historyFile);
    // Opened without O_CREAT, so looking for journals makes no folder. A missing folder gives an
    // empty list and an empty problem; a refused one gives its problem.
    TrustedHandle folder =
        openHistoryFile(folderPath, O_RDONLY | O_DIRECTORY, QStringLiteral("history folder"));
    if (!folder.isOpen()) {
        found.problem = folder.problem();
        return found;
    }
    const QDir names(folderPath);
    // Symbolic links to files are listed too; opening them with O_NOFOLLOW is what gets them
    // refused.
    for (const QString& name : names.entryList(QDir::Files | QDir::Hidden)) {
        // One set aside as damaged is no longer a journal; one being made is
        // not one yet.
        if (name.contains(QLatin1String(".damaged-")) || name.startsWith(CreatingPrefix))
            continue;
        PendingJournal journal;
        journal.path = names.filePath(name);
        TrustedHandle file =
            openHistoryFile(journal.path, O_RDONLY, QStringLiteral("history journal"));
        if (file.missing())
            continue; // folded meanwhile
        if (!file.isOpen()) {
            // One refused file discards the journals already gathered, so a caller gets either a
            // list or a problem, not both.
            found.problem = file.problem();
            found.journals.clear();
            return found;
        }
        QFile input;
        // QFile only borrows the descriptor: `file` still owns it, and the lock test below needs
        // it open after input.close().
        if (!input.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            continue;
        journal.entry = lastJournalEntry(input.readAll());
        input.close();
        journal.live = heldByItsWriter(file.fd());
        found.journals << journal;
    }
    // Oldest first. Two unreadable journals compare as equal, and the stable sort keeps them in
    // the order they were listed.
    std::stable_sort(found.journals.begin(), found.journals.end(),
                     [](const PendingJournal& a, const PendingJournal& b) {
                         // Unreadable ones last.
                         if (!a.entry || !b.entry)
                             return a.entry.has_value() && !b.entry.has_value();
                         return a.entry->when < b.entry->when;
                     });
    return found;
}

} // namespace profile
