// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A copy of a program, and of the libraries it loads that another user could
// not reach where they are, in a fresh folder that user may enter. A test that
// runs a program as another user (root dropping to nobody) starts the copy: a
// clone in a private folder (a home directory of mode 0700, a `mktemp -d`) is
// closed to that user, so the built program itself cannot be started there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support
{

// Why a user other than the owner could not open `path` for reading (and
// every folder above it for searching), or an empty text when it could.
inline QString closedToOthers(const QString& path)
{
    QString walked = QFileInfo(path).absoluteFilePath();
    bool leaf = true;
    while (!walked.isEmpty()) {
        struct stat info {
        };
        if (::stat(QFile::encodeName(walked).constData(), &info) != 0)
            return walked + QStringLiteral(" cannot be examined");
        const mode_t needed = leaf && !S_ISDIR(info.st_mode) ? S_IROTH : S_IXOTH;
        if ((info.st_mode & needed) == 0)
            return QStringLiteral("%1 is closed to other users (mode %2)")
                .arg(walked)
                .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
        leaf = false;
        if (walked == QLatin1String("/"))
            break;
        walked = QFileInfo(walked).absolutePath();
    }
    return {};
}

class ProgramCopy
{
  public:
    explicit ProgramCopy(const QString& program)
    {
        if (!folder_.isValid()) {
            whyNot_ = QStringLiteral("no temporary folder: ") + folder_.errorString();
            return;
        }
        if (::chmod(QFile::encodeName(folder_.path()).constData(), 0755) != 0) {
            whyNot_ = QStringLiteral("cannot open %1 to other users").arg(folder_.path());
            return;
        }
        if (const QString closed = closedToOthers(folder_.path()); !closed.isEmpty()) {
            whyNot_ = QStringLiteral("no folder open to other users for a copy of %1: %2")
                          .arg(QFileInfo(program).fileName(), closed);
            return;
        }
        const QStringList libraries = librariesClosedToOthers(program);
        if (!whyNot_.isEmpty())
            return;
        for (const QString& library : libraries)
            if (!copyReadable(library, folder_.filePath(QFileInfo(library).fileName())))
                return;
        copy_ = folder_.filePath(QFileInfo(program).fileName());
        copyReadable(program, copy_);
    }

    bool isValid() const { return whyNot_.isEmpty(); }
    // Why no copy could be made: the skip message of a test that needs one.
    QString whyNot() const { return whyNot_; }
    QString program() const { return copy_; }

    // `base` with the copied libraries found first: the loader searches
    // LD_LIBRARY_PATH before the program's own run path.
    QProcessEnvironment environment(QProcessEnvironment base) const
    {
        const QString old = base.value(QStringLiteral("LD_LIBRARY_PATH"));
        base.insert(QStringLiteral("LD_LIBRARY_PATH"),
                    old.isEmpty() ? folder_.path() : folder_.path() + QLatin1Char(':') + old);
        return base;
    }

  private:
    // The libraries `program` loads (as the loader resolves them) that
    // another user could not read where they lie.
    QStringList librariesClosedToOthers(const QString& program)
    {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program});
        if (!ldd.waitForFinished(30000) || ldd.exitStatus() != QProcess::NormalExit ||
            ldd.exitCode() != 0) {
            whyNot_ = QStringLiteral("ldd could not list the libraries of %1").arg(program);
            return {};
        }
        static const QRegularExpression resolved(QStringLiteral("=>\\s+(/\\S+)"));
        QStringList closed;
        const QString listing = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        for (const QString& line : listing.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = resolved.match(line);
            if (match.hasMatch() && !closedToOthers(match.captured(1)).isEmpty())
                closed << match.captured(1);
        }
        return closed;
    }

    bool copyReadable(const QString& from, const QString& to)
    {
        if (!QFile::copy(from, to) ||
            !QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther)) {
            whyNot_ = QStringLiteral("cannot copy %1 to %2").arg(from, to);
            return false;
        }
        return true;
    }

    QTemporaryDir folder_;
    QString copy_;
    QString whyNot_;
};

} // namespace test_support
