// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryJournal.h"

#include "platform/Utf8Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace profile
{

namespace
{

bool writeWhole(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Whether some program holds the journal open: its lock cannot be had.
bool heldByItsWriter(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

HistoryJournal::~HistoryJournal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString HistoryJournal::createBeside(const QString& historyFile, const QString& id)
{
    path_ = historyJournalFolder(historyFile) + QLatin1Char('/') + id;
    fd_ = ::open(QFile::encodeName(path_).constData(),
                 O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return QStringLiteral("cannot create a file in %1")
            .arg(QFileInfo(historyFile).absolutePath());
    // Nobody else knows the name yet, so the lock is ours at once.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    return QString();
}

QString HistoryJournal::record(const HistoryEntry& entry, bool durable)
{
    if (fd_ < 0)
        return QStringLiteral("cannot write %1").arg(path_);
    QJsonObject object;
    if (valuesWritten_ < 0 || entry.result != HistoryResult::Unknown) {
        object = historyEntryToJson(entry);
    } else {
        if (entry.values.size() <= valuesWritten_)
            return QString();
        QJsonArray more;
        for (qsizetype i = valuesWritten_; i < entry.values.size(); ++i)
            more.append(historyValueToJson(entry.values.at(i)));
        object[QStringLiteral("more")] = more;
    }
    const QByteArray line = platform::jsonText(QJsonDocument(object)) + '\n';
    if (!writeWhole(fd_, line))
        return QStringLiteral("cannot write %1").arg(path_);
    valuesWritten_ = entry.values.size();
    return durable ? sync() : QString();
}

QString HistoryJournal::sync()
{
    if (fd_ < 0 || ::fdatasync(fd_) != 0)
        return QStringLiteral("cannot write %1").arg(path_);
    return QString();
}

void HistoryJournal::removeFile()
{
    if (fd_ < 0)
        return;
    // Removed while still locked, so no fold can take it for a left-over.
    QFile::remove(path_);
    ::close(fd_);
    fd_ = -1;
}

QString historyJournalFolder(const QString& historyFile)
{
    return historyFile + QStringLiteral(".pending");
}

std::optional<HistoryEntry> lastJournalEntry(const QByteArray& bytes)
{
    std::optional<HistoryEntry> entry;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!historyJsonIsShallow(line))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject())
            continue;
        const QJsonObject object = document.object();
        if (!object.contains(QStringLiteral("more"))) {
            if (auto whole = historyEntryFromJson(object))
                entry = std::move(whole);
            continue;
        }
        if (!entry || !object.value(QStringLiteral("more")).isArray())
            continue;
        QList<HistoryValue> more;
        for (const QJsonValue& json : object.value(QStringLiteral("more")).toArray()) {
            auto value = historyValueFromJson(json);
            if (!value) {
                more.clear();
                break;
            }
            more << *value;
        }
        entry->values << more;
    }
    return entry;
}

QList<PendingJournal> pendingJournals(const QString& historyFile)
{
    QList<PendingJournal> journals;
    const QDir folder(historyJournalFolder(historyFile));
    if (!folder.exists())
        return journals;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        // One set aside as damaged is no longer a journal.
        if (name.contains(QLatin1String(".damaged-")))
            continue;
        PendingJournal journal;
        journal.path = folder.filePath(name);
        QFile file(journal.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        journal.entry = lastJournalEntry(file.readAll());
        journal.live = heldByItsWriter(journal.path);
        journals << journal;
    }
    std::stable_sort(journals.begin(), journals.end(),
                     [](const PendingJournal& a, const PendingJournal& b) {
                         // Unreadable ones last.
                         if (!a.entry || !b.entry)
                             return a.entry.has_value() && !b.entry.has_value();
                         return a.entry->when < b.entry->when;
                     });
    return journals;
}

} // namespace profile
