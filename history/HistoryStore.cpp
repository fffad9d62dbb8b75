// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryStore.h"

#include "platform/Utf8Text.h"

#include "history/HistoryFolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace profile
{

namespace
{

// Workers of one program save at once. The lock file would keep them apart
// too (each save opens it anew, and flock locks of separate opens exclude
// each other even within one process), but a thread that finds it taken
// polls; on the mutex it sleeps until its turn. One mutex per device's
// file: a thousand devices saving at once wait only for their own file.
std::shared_ptr<std::mutex> mutexFor(const QString& file)
{
    static std::mutex guard;
    static QHash<QString, std::weak_ptr<std::mutex>> mutexes;
    const std::lock_guard held(guard);
    std::weak_ptr<std::mutex>& slot = mutexes[file];
    std::shared_ptr<std::mutex> mutex = slot.lock();
    if (!mutex) {
        mutex = std::make_shared<std::mutex>();
        slot = mutex;
    }
    return mutex;
}

constexpr int LockWaitMs = 5000;

// Another program's save of the same device: an advisory lock on a lock file
// that stays beside the history file. The system lets go of it when its
// holder ends, however it ends, and a save creates and removes no lock file
// of its own, which a thousand devices saving at once would each have to.
class ProgramLock
{
  public:
    explicit ProgramLock(const QString& path)
        : file_(openHistoryFile(path, O_RDWR | O_CREAT, QStringLiteral("history lock file")))
    {
    }

    const QString& problem() const { return file_.problem(); }

    bool tryLock(int waitMs)
    {
        if (!file_.isOpen())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (::flock(file_.fd(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || waited.elapsed() >= waitMs)
                return false;
            ::usleep(5000);
        }
        return true;
    }

  private:
    TrustedHandle file_;
};

// Adds `added` to the entries, in the place of the one with its id if any.
void putEntry(QList<HistoryEntry>& entries, const HistoryEntry& added)
{
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const HistoryEntry& kept) { return kept.id == added.id; });
    if (same != entries.end())
        *same = added;
    else
        entries << added;
}

QString setAside(const QString& file)
{
    const QString aside =
        file + QStringLiteral(".damaged-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    if (!QFile::rename(file, aside))
        return QString();
    syncFolder(QFileInfo(file).absolutePath());
    return aside;
}

// A new file beside the old one, private from its creation, renamed over it.
QString writeAtomically(const QString& file, const QByteArray& bytes, bool durable)
{
    QTemporaryFile temporary(file + QStringLiteral(".XXXXXX"));
    temporary.setAutoRemove(true);
    if (!temporary.open())
        return QStringLiteral("cannot create a file in %1").arg(QFileInfo(file).absolutePath());
    // QTemporaryFile creates its files 0600; said again so no umask or
    // later Qt default can widen it.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() ||
        (durable && ::fdatasync(temporary.handle()) != 0))
        return QStringLiteral("cannot write %1").arg(file);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(file).constData()) != 0)
        return QStringLiteral("cannot write %1").arg(file);
    temporary.setAutoRemove(false);
    // The new name is in the folder: synced before anything that relies on
    // it (removing the journals folded in) goes ahead.
    if (durable && !syncFolder(QFileInfo(file).absolutePath()))
        return QStringLiteral("cannot write %1").arg(file);
    return QString();
}

// What a history file holds. A file that is not a history at all is
// `damaged`; an entry that cannot be read is kept as it is.
struct FileRead {
    QList<HistoryEntry> entries;
    bool damaged = false;
    QString problem; // not the user's own, or cannot be read
};

FileRead readHistoryFile(const QString& file)
{
    FileRead read;
    TrustedHandle opened = openHistoryFile(file, O_RDONLY, QStringLiteral("history file"));
    if (opened.missing())
        return read;
    if (!opened.isOpen()) {
        read.problem = opened.problem();
        return read;
    }
    QFile input;
    if (!input.open(opened.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        read.problem = QStringLiteral("history file %1 cannot be read").arg(file);
        return read;
    }
    const QByteArray text = input.readAll();
    input.close();
    const QJsonDocument document =
        historyJsonIsShallow(text) ? QJsonDocument::fromJson(text) : QJsonDocument();
    const QJsonValue entries = document.object().value(QStringLiteral("entries"));
    if (!document.isObject() || !entries.isArray()) {
        read.damaged = true;
        return read;
    }
    for (const QJsonValue& json : entries.toArray())
        read.entries << historyEntryAsStored(json);
    return read;
}

// Recovery: what the history file and the journals left beside it hold
// together, the one step that reading and saving both take. Reading
// (`writes` false) moves nothing: a damaged file or journal is only named.
// Saving folds left-over journals into the entries (the caller removes them
// once the file is written) and sets damaged ones aside. Journals still
// open by their program and the one of `ownId` are the saver's business.
struct Recovery {
    QList<HistoryEntry> entries;
    QStringList folded;
    QStringList warnings;
    QString problem;
};

Recovery recoverHistory(const QString& file, bool writes, const QString& ownId = QString())
{
    Recovery recovery;
    // When reading, the journals first: another program's fold may move an
    // entry from its journal into the file meanwhile, and read in this order
    // it is found in one or the other, never in neither. A save holds the
    // lock that every fold takes.
    PendingJournals journals;
    if (!writes)
        journals = pendingJournals(file);
    FileRead read = readHistoryFile(file);
    if (writes)
        journals = pendingJournals(file);
    recovery.problem = !read.problem.isEmpty() ? read.problem : journals.problem;
    if (!recovery.problem.isEmpty())
        return recovery;
    recovery.entries = std::move(read.entries);
    if (read.damaged) {
        if (!writes) {
            recovery.warnings << QStringLiteral("history file %1 is damaged; it is left as it "
                                                "is until the next change to the device")
                                     .arg(file);
        } else {
            const QString aside = setAside(file);
            recovery.warnings
                << (aside.isEmpty()
                        ? QStringLiteral("history file %1 is damaged and cannot be moved aside")
                              .arg(file)
                        : QStringLiteral("history file %1 is damaged; it was set aside as %2 "
                                         "and the device's history starts again")
                              .arg(file, aside));
        }
    }
    for (const PendingJournal& journal : journals.journals) {
        if (writes && (journal.live || (journal.entry && journal.entry->id == ownId)))
            continue;
        if (journal.entry) {
            // A journal is never older than what was folded from it.
            putEntry(recovery.entries, *journal.entry);
            if (writes)
                recovery.folded << journal.path;
            continue;
        }
        if (journal.live)
            continue; // its first line is on its way
        if (!writes) {
            recovery.warnings << QStringLiteral("history journal %1 is damaged").arg(journal.path);
            continue;
        }
        const QString aside = setAside(journal.path);
        recovery.warnings << (aside.isEmpty() ? QStringLiteral("history journal %1 is damaged and "
                                                               "cannot be moved aside")
                                                    .arg(journal.path)
                                              : QStringLiteral("history journal %1 is damaged; it "
                                                               "was set aside as %2")
                                                    .arg(journal.path, aside));
    }
    return recovery;
}

} // namespace

HistoryStore::HistoryStore(QString directory, int keep, QString trustedFrom)
    : directory_(std::move(directory)), keep_(std::max(1, keep)),
      trustedFrom_(std::move(trustedFrom))
{
}

QString HistoryStore::fileFor(const QString& device) const
{
    return directory_ + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(device)) +
           QStringLiteral(".json");
}

HistoryLoad HistoryStore::load(const QString& device) const
{
    HistoryLoad load;
    const TrustedHandle folder = openHistoryFolders(trustedFrom_, directory_, false);
    if (!folder.isOpen()) {
        load.problem = folder.problem();
        return load;
    }
    const QString file = fileFor(device);
    const std::shared_ptr<std::mutex> mutex = mutexFor(file);
    const std::lock_guard guard(*mutex);
    Recovery recovery = recoverHistory(file, false);
    load.problem = recovery.problem;
    if (load.problem.isEmpty())
        load.entries = std::move(recovery.entries);
    load.warning = recovery.warnings.join(QLatin1Char('\n'));
    return load;
}

QString HistoryStore::prepare(const QString& device) const
{
    const TrustedHandle folder = openHistoryFolders(trustedFrom_, directory_, true);
    if (!folder.isOpen())
        return folder.problem();
    if (::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("history folder %1 cannot be written: %2")
            .arg(directory_, QString::fromLocal8Bit(std::strerror(errno)));
    if (device.isEmpty())
        return QString();
    // Each file opened and checked, none read: this runs before every apply.
    const QString file = fileFor(device);
    const QString journals = historyJournalFolder(file);
    QList<std::pair<QString, QString>> paths{
        {file, QStringLiteral("history file")},
        {file + QStringLiteral(".lock"), QStringLiteral("history lock file")},
        {journals, QStringLiteral("history folder")}};
    for (const QString& name : QDir(journals).entryList(QDir::Files | QDir::Hidden))
        paths.append({journals + QLatin1Char('/') + name, QStringLiteral("history journal")});
    for (const auto& [path, what] : paths) {
        const TrustedHandle opened = openHistoryFile(path, O_RDONLY | O_NONBLOCK, what);
        if (!opened.problem().isEmpty())
            return opened.problem();
    }
    return QString();
}

QString HistoryStore::startJournal(HistoryJournal& journal, const HistoryEntry& entry,
                                   bool durable) const
{
    const TrustedHandle folder = openHistoryFolders(trustedFrom_, directory_, true);
    if (!folder.isOpen())
        return folder.problem();
    const QString file = fileFor(entry.device);
    const TrustedHandle pending = openHistorySubfolder(
        folder.fd(), directory_, QFileInfo(historyJournalFolder(file)).fileName(), true);
    if (!pending.isOpen())
        return pending.problem();
    const QString error = journal.createBeside(file, entry, durable);
    // A journal that never became visible leaves nothing behind, not even
    // the folder made for it (removed only when no other journal is in it).
    if (!error.isEmpty())
        QDir().rmdir(historyJournalFolder(file));
    return error;
}

QString HistoryStore::save(const HistoryEntry& entry, QString* warning, bool durable) const
{
    const QString file = fileFor(entry.device);
    const std::shared_ptr<std::mutex> mutex = mutexFor(file);
    const std::lock_guard guard(*mutex);
    const TrustedHandle folder = openHistoryFolders(trustedFrom_, directory_, true);
    if (!folder.isOpen())
        return folder.problem();
    ProgramLock lock(file + QStringLiteral(".lock"));
    if (!lock.problem().isEmpty())
        return lock.problem();
    if (!lock.tryLock(LockWaitMs))
        return QStringLiteral("history file %1 is locked by another program").arg(file);

    Recovery recovery = recoverHistory(file, true, entry.id);
    if (!recovery.problem.isEmpty())
        return recovery.problem;
    if (warning)
        *warning = recovery.warnings.join(QLatin1Char('\n'));
    QList<HistoryEntry>& entries = recovery.entries;
    putEntry(entries, entry);
    if (entries.size() > keep_)
        entries.remove(0, entries.size() - keep_);

    QJsonArray stored;
    for (const HistoryEntry& kept : entries)
        stored.append(kept.unreadable.isEmpty() ? QJsonValue(historyEntryToJson(kept))
                                                : kept.stored);
    QJsonObject document;
    document[QStringLiteral("device")] = entry.device;
    document[QStringLiteral("entries")] = stored;
    const QString error = writeAtomically(
        file, platform::jsonText(QJsonDocument(document), QJsonDocument::Indented), durable);
    if (!error.isEmpty())
        return error;
    for (const QString& folded : recovery.folded)
        QFile::remove(folded);
    if (durable && !recovery.folded.isEmpty())
        syncFolder(historyJournalFolder(file));
    return QString();
}

} // namespace profile
