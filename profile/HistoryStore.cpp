// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/HistoryStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace
{

// Workers of one program save at once; the lock file alone would let two
// threads of one process both believe they hold it.
std::mutex& storeMutex()
{
    // A local static is built on the first call, even with several threads arriving at once, and
    // is shared by every HistoryStore in the process.
    static std::mutex mutex;
    return mutex;
}

// How long a save waits for another holder of the lock file before it gives up with an error.
constexpr int LockWaitMs = 5000;

// Keeps the damaged file under a name with a UTC time down to the millisecond. QFile::rename()
// does not overwrite, so a name already taken gives an empty result, as does any other failure.
QString setAside(const QString& file)
{
    const QString aside =
        file + QStringLiteral(".damaged-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    return QFile::rename(file, aside) ? aside : QString();
}

// The last directory is created for the owner alone, while its parents get the default rights. The
// closing isDir() accepts a directory that another process made in the meantime; one that exists
// already keeps its rights.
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
    // Being in the same directory keeps the rename within one file system, where it replaces the
    // old file in a single step.
    QTemporaryFile temporary(file + QStringLiteral(".XXXXXX"));
    temporary.setAutoRemove(true);
    if (!temporary.open())
        return QStringLiteral("cannot create a file in %1").arg(QFileInfo(file).absolutePath());
    // QTemporaryFile creates its files 0600; said again so no umask or
    // later Qt default can widen it.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // flush() must come before the sync and the rename, as bytes still in Qt's buffer would be
    // missing from the file. The early returns leave auto-remove on, so a failed attempt deletes
    // its temporary file.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() ||
        (durable && ::fdatasync(temporary.handle()) != 0))
        return QStringLiteral("cannot write %1").arg(file);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(file).constData()) != 0)
        return QStringLiteral("cannot write %1").arg(file);
    // The temporary name is gone after the rename, so there is nothing left to remove under it.
    temporary.setAutoRemove(false);
    return QString();
}

} // namespace

// At least one entry is kept: a `keep` of 0 or less counts as 1, so a save does not drop the entry
// it just added.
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
    const std::lock_guard guard(storeMutex());
    return loadUnlocked(fileFor(device));
}

// The caller must hold storeMutex(). save() holds it already, and calling load() from there would
// lock the same mutex twice. A file that does not exist is an empty history without a warning.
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
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll());
    input.close();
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
    // Entries read before the bad one are dropped too; they remain in the file that is set aside.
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

// The steps depend on their order: the directory must exist before the lock file can be made in
// it, and the lock must be held from reading the old entries until the new file is in place.
// Otherwise two programs could read the same list and the later rename would lose the other's
// entry.
QString HistoryStore::save(const HistoryEntry& entry, QString* warning, bool durable) const
{
    const std::lock_guard guard(storeMutex());
    if (!makePrivateDirectory(directory_))
        return QStringLiteral("cannot create the history directory %1").arg(directory_);
    const QString file = fileFor(entry.device);
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return QStringLiteral("history file %1 is locked by another program").arg(file);

    HistoryLoad load = loadUnlocked(file);
    // Damage is a warning and not an error: the save goes on with an empty list.
    if (warning)
        *warning = load.warning;
    // Saves of one apply share an id, so a later save replaces the earlier one in place and does
    // not add a second entry.
    const auto same = std::find_if(load.entries.begin(), load.entries.end(),
                                   [&](const HistoryEntry& kept) { return kept.id == entry.id; });
    if (same != load.entries.end())
        *same = entry;
    else
        load.entries << entry;
    // New entries go to the end, so the oldest are at the front: with 5 entries and a `keep_` of
    // 3, the first 2 go.
    if (load.entries.size() > keep_)
        load.entries.remove(0, load.entries.size() - keep_);

    QJsonArray entries;
    for (const HistoryEntry& kept : load.entries)
        entries.append(historyEntryToJson(kept));
    QJsonObject document;
    document[QStringLiteral("device")] = entry.device;
    document[QStringLiteral("entries")] = entries;
    return writeAtomically(file, QJsonDocument(document).toJson(QJsonDocument::Indented), durable);
}
