// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CheckedOutput.h"

#include "cli/LineText.h"

#include "platform/OutputTarget.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace cli
{

void CheckedOutput::fail(int error)
{
    if (failed_)
        return;
    failed_ = true;
    std::fprintf(stderr, "quillon-cli: cannot write %s: %s\n", lineSafe(name_).toUtf8().constData(),
                 std::strerror(error != 0 ? error : EIO));
}

void CheckedOutput::write(const QByteArray& bytes)
{
    if (failed_ || !file_)
        return;
    errno = 0;
    const size_t size = static_cast<size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, file_) != size || std::fflush(file_) != 0)
        fail(errno);
}

void CheckedOutput::close()
{
    if (!file_)
        return;
    errno = 0;
    // A buffered write may fail only here (a full disk, a quota, a network
    // file system that reports at close).
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const int flushError = errno;
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed)
        fail(flushError);
    else if (!closed)
        fail(errno);
}

WholeOutputFile::WholeOutputFile(QString path, QString name)
    : path_(std::move(path)), name_(std::move(name))
{
}

WholeOutputFile::~WholeOutputFile() = default;

QString WholeOutputFile::open()
{
    if (!platform::replacedByRename(path_)) {
        std::FILE* file = std::fopen(QFile::encodeName(path_).constData(), "we");
        if (!file)
            return QString::fromLocal8Bit(std::strerror(errno));
        inPlace_.emplace(file, name_);
        return QString();
    }
    replacing_ = std::make_unique<QSaveFile>(path_);
    // Unbuffered: every byte's write is checked, so a short one (a full
    // disk) is never committed as a whole file.
    if (!replacing_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return replacing_->errorString();
    return QString();
}

bool WholeOutputFile::finish(const QByteArray& bytes)
{
    if (inPlace_) {
        inPlace_->write(bytes);
        inPlace_->close();
        return !inPlace_->failed();
    }
    if (!replacing_)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 count = replacing_->write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            break;
        written += count;
    }
    const QString reason = replacing_->errorString();
    if (written == bytes.size() && replacing_->commit())
        return true;
    replacing_->cancelWriting();
    std::fprintf(stderr, "quillon-cli: cannot write %s: %s\n", lineSafe(name_).toUtf8().constData(),
                 lineSafe(replacing_->errorString().isEmpty() ? reason : replacing_->errorString())
                     .toUtf8()
                     .constData());
    return false;
}

CheckedOutput& standardOutput()
{
    static CheckedOutput output(stdout, QStringLiteral("to standard output"));
    return output;
}

int finishStandardOutput(int status)
{
    CheckedOutput& output = standardOutput();
    output.close();
    return output.failed() ? status | OutputNotWrittenStatus : status;
}

} // namespace cli
