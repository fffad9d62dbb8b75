/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// A report or an output that is lost must not pass for one that was written:
// every write and the closing of the report and of standard output are
// checked, the user is told on standard error, and the exit status says so.

#include "cli/ExitStatus.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <memory>
#include <optional>

class QSaveFile;

namespace cli
{

// Added to the exit status: the report or the output could not be written.
// The devices' own results keep their bits (1, 2, 4).
inline constexpr int OutputNotWrittenStatus = ExitOutputNotWritten;

// One destination of the run's results: standard output or a report file.
// Safe to use from one thread at a time (the caller holds its own lock).
class CheckedOutput
{
  public:
    // `name` is how the message names it: "standard output", "the report FILE".
    CheckedOutput(std::FILE* file, QString name) : file_(file), name_(std::move(name)) {}

    // Writes all of `bytes` and flushes them. After a first failure nothing
    // more is tried and the message has been given.
    void write(const QByteArray& bytes);
    // Closes the file (for standard output: flushes and closes it).
    void close();

    bool failed() const { return failed_; }

  private:
    void fail(int error);

    std::FILE* file_;
    QString name_;
    bool failed_ = false;
};

// A file the run writes once, whole, at its end (discover's --csv). A
// regular file is replaced atomically once every byte is in; any other
// existing target (a device, a FIFO, a terminal, /dev/stdout) is written in
// place, as a report is. A write or close that fails is told once, as
// "cannot write NAME: reason".
class WholeOutputFile
{
  public:
    WholeOutputFile(QString path, QString name);
    ~WholeOutputFile();
    WholeOutputFile(const WholeOutputFile&) = delete;
    WholeOutputFile& operator=(const WholeOutputFile&) = delete;

    // Opened before the work, so a target that cannot be written stops the
    // run before it starts. The reason when it cannot be opened.
    QString open();
    // Writes `bytes` and closes the file; false when they are lost.
    bool finish(const QByteArray& bytes);

  private:
    QString path_;
    QString name_;
    std::unique_ptr<QSaveFile> replacing_;
    std::optional<CheckedOutput> inPlace_;
};

// Standard output of the whole program, shared by every command.
CheckedOutput& standardOutput();

// Flushes and closes standard output at the end of the program and returns
// `status` with OutputNotWrittenStatus added when anything written to it was
// lost.
int finishStandardOutput(int status);

} // namespace cli
