// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CheckedOutput.h"

#include "cli/LineText.h"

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
