// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace platform
{

namespace
{

// Ends processes by image name, flushes the neighbour cache, and keeps both actions in a table
// that can be swapped. The process path lists /proc, turns each numeric entry into a name through
// imageName(), which prefers the executable link and falls back to comm, and signals on an
// imageMatches() hit. Callers that go through systemActions() reach whichever table is in place,
// because ScopedSystemActions exchanges the contents of that one shared object and later puts the
// old ones back.
QString executableImageName(const QString& procDir)
{
    QString target = QFile::symLinkTarget(procDir + QStringLiteral("/exe"));
    if (target.isEmpty())
        return {};
    // A replaced or removed executable is still the image the process runs.
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return QFileInfo(target).fileName();
}

// Readable for every process, also those whose executable link is not.
QString processName(const QString& procDir)
{
    QFile comm(procDir + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

QString imageName(const QString& procDir)
{
    // The link comes first because comm is cut to 15 characters and a process can rename itself.
    const QString name = executableImageName(procDir);
    return name.isEmpty() ? processName(procDir) : name;
}

QString fileNamePart(const QString& image)
{
    // -1 makes mid() start at 0 when no separator occurs; C:\tools\a.exe has its last one at 8 and
    // yields a.exe.
    qsizetype lastSeparator = -1;
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        lastSeparator = std::max(lastSeparator, image.lastIndexOf(separator));
    return image.mid(lastSeparator + 1);
}

// Case folding of ASCII letters only, so no locale decides what matches.
bool equalsIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        const auto lower = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// An empty image, as from a process that ended during the scan, matches nothing.
bool imageMatches(const QString& image, const QString& name)
{
    return !image.isEmpty() && (equalsIgnoringAsciiCase(fileNamePart(image), name) ||
                                equalsIgnoringAsciiCase(image, name));
}

SystemActions realSystemActions()
{
    return SystemActions{&terminateProcessesByImageName, &flushArpCache};
}

} // namespace

bool terminateProcessesByImageName(const QString& name)
{
    const pid_t self = getpid();
    bool lastOutcome = false;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const auto pid = static_cast<pid_t>(entry.toInt(&isPid));
        // Names such as net fail the conversion; zero and negative values must not reach kill(),
        // which would address process groups.
        if (!isPid || pid <= 0 || pid == self)
            continue;
        if (!imageMatches(imageName(QStringLiteral("/proc/") + entry), name))
            continue;
        // EPERM (not ours to signal) or ESRCH (gone meanwhile) is a failed attempt.
        lastOutcome = ::kill(pid, SIGTERM) == 0;
    }
    return lastOutcome;
}

QString ipProgram(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const QFileInfo program(candidate);
        if (program.isAbsolute() && program.isFile() && program.isExecutable())
            return candidate;
    }
    return {};
}

void flushArpCache()
{
    const QString ip = ipProgram();
    if (ip.isEmpty())
        return;
    QProcess::startDetached(
        ip, {QStringLiteral("neigh"), QStringLiteral("flush"), QStringLiteral("all")});
}

SystemActions& systemActions()
{
    static SystemActions actions = realSystemActions();
    return actions;
}

// Moves the current table into saved_ and the replacement into its place; the shared object's
// address stays the same.
ScopedSystemActions::ScopedSystemActions(SystemActions replacement)
    : saved_(std::exchange(systemActions(), std::move(replacement)))
{
}

// Nested scopes must end in reverse order of creation; otherwise the last one to end leaves a
// replacement table in place.
ScopedSystemActions::~ScopedSystemActions()
{
    systemActions() = std::move(saved_);
}

} // namespace platform
