// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryStore.h"

#include "platform/Utf8Text.h"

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
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace profile
{

namespace
{

// Workers of one program save at once; the lock file alone would let two
// threads of one process both believe they hold it. One mutex per device's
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
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
    }
    ~ProgramLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    bool tryLock(int waitMs)
    {
        if (fd_ < 0)
            return false;
        QElapsedTimer waited;
        waited.start();
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || waited.elapsed() >= waitMs)
                return false;
            ::usleep(5000);
        }
        return true;
    }

  private:
    int fd_;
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
    return QFile::rename(file, aside) ? aside : QString();
}

bool makePrivateDirectory(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(path).isDir();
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
    return QString();
}

} // namespace

HistoryStore::HistoryStore(QString directory, int keep)
    : directory_(std::move(directory)), keep_(std::max(1, keep))
{
}

QString HistoryStore::fileFor(const QString& device) const
{
    return directory_ + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(device)) +
           QStringLiteral(".json");
}

HistoryLoad HistoryStore::load(const QString& device) const
{
    const QString file = fileFor(device);
    const std::shared_ptr<std::mutex> mutex = mutexFor(file);
    const std::lock_guard guard(*mutex);
    // The journals first: another program's fold may move an entry from its
    // journal into the file meanwhile, and read in this order it is found in
    // one or the other, never in neither.
    const QList<PendingJournal> journals = pendingJournals(file);
    HistoryLoad load = loadUnlocked(file);
    // A journal is never older than what was folded from it.
    for (const PendingJournal& journal : journals)
        if (journal.entry)
            putEntry(load.entries, *journal.entry);
    return load;
}

QString HistoryStore::preparedDirectory() const
{
    return makePrivateDirectory(directory_)
               ? QString()
               : QStringLiteral("cannot create the history directory %1").arg(directory_);
}

QString HistoryStore::startJournal(HistoryJournal& journal, const HistoryEntry& entry,
                                   bool durable) const
{
    if (QString error = preparedDirectory(); !error.isEmpty())
        return error;
    const QString file = fileFor(entry.device);
    if (!makePrivateDirectory(historyJournalFolder(file)))
        return QStringLiteral("cannot create a file in %1").arg(directory_);
    if (QString error = journal.createBeside(file, entry.id); !error.isEmpty())
        return error;
    QString error = journal.record(entry, durable);
    // A journal that holds no whole entry would only be set aside as damaged
    // by the next save; nothing of it is left behind.
    if (!error.isEmpty()) {
        journal.removeFile();
        QDir().rmdir(historyJournalFolder(file)); // only when no other journal is in it
    }
    return error;
}

HistoryLoad HistoryStore::loadUnlocked(const QString& file) const
{
    HistoryLoad load;
    QFile input(file);
    if (!input.exists())
        return load;
    if (!input.open(QIODevice::ReadOnly)) {
        load.warning = QStringLiteral("history file %1 cannot be read").arg(file);
        return load;
    }
    const QByteArray text = input.readAll();
    input.close();
    const QJsonDocument document =
        historyJsonIsShallow(text) ? QJsonDocument::fromJson(text) : QJsonDocument();
    bool sound =
        document.isObject() && document.object().value(QStringLiteral("entries")).isArray();
    if (sound) {
        for (const QJsonValue& json :
             document.object().value(QStringLiteral("entries")).toArray()) {
            const auto entry =
                json.isObject() ? historyEntryFromJson(json.toObject()) : std::nullopt;
            if (!entry) {
                sound = false;
                break;
            }
            load.entries << *entry;
        }
    }
    if (sound)
        return load;
    load.entries.clear();
    const QString aside = setAside(file);
    load.warning =
        aside.isEmpty()
            ? QStringLiteral("history file %1 is damaged and cannot be moved aside").arg(file)
            : QStringLiteral("history file %1 is damaged; it was set aside as %2 and "
                             "the device's history starts again")
                  .arg(file, aside);
    return load;
}

QString HistoryStore::save(const HistoryEntry& entry, QString* warning, bool durable) const
{
    const QString file = fileFor(entry.device);
    const std::shared_ptr<std::mutex> mutex = mutexFor(file);
    const std::lock_guard guard(*mutex);
    if (QString error = preparedDirectory(); !error.isEmpty())
        return error;
    ProgramLock lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return QStringLiteral("history file %1 is locked by another program").arg(file);

    HistoryLoad load = loadUnlocked(file);
    QStringList warnings{load.warning};
    QStringList foldedJournals;
    for (const PendingJournal& journal : pendingJournals(file)) {
        if (journal.live || (journal.entry && journal.entry->id == entry.id))
            continue;
        if (journal.entry) {
            putEntry(load.entries, *journal.entry);
            foldedJournals << journal.path;
        } else {
            const QString aside = setAside(journal.path);
            warnings << (aside.isEmpty() ? QStringLiteral("history journal %1 is damaged and "
                                                          "cannot be moved aside")
                                               .arg(journal.path)
                                         : QStringLiteral("history journal %1 is damaged; it "
                                                          "was set aside as %2")
                                               .arg(journal.path, aside));
        }
    }
    warnings.removeAll(QString());
    if (warning)
        *warning = warnings.join(QLatin1Char('\n'));
    putEntry(load.entries, entry);
    if (load.entries.size() > keep_)
        load.entries.remove(0, load.entries.size() - keep_);

    QJsonArray entries;
    for (const HistoryEntry& kept : load.entries)
        entries.append(historyEntryToJson(kept));
    QJsonObject document;
    document[QStringLiteral("device")] = entry.device;
    document[QStringLiteral("entries")] = entries;
    const QString error = writeAtomically(
        file, platform::jsonText(QJsonDocument(document), QJsonDocument::Indented), durable);
    if (error.isEmpty())
        for (const QString& folded : foldedJournals)
            QFile::remove(folded);
    return error;
}

} // namespace profile
