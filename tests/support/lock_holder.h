/* SPDX-License-Identifier: GPL-3.0-or-later */
// Another process holding a file's flock, as a terminal program holds its
// serial line. "flock" runs without a fork, so the process the test ends is
// the one that holds the lock; every wait on it is bounded.
#pragma once

#include <QProcess>
#include <QString>

namespace quillon::testing
{

class LockHolder
{
  public:
    explicit LockHolder(const QString& path)
    {
        process_.start(QStringLiteral("flock"),
                       {QStringLiteral("--exclusive"), QStringLiteral("--no-fork"), path,
                        QStringLiteral("sleep"), QStringLiteral("60")});
    }
    ~LockHolder()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool started() { return process_.waitForStarted(5000); }

  private:
    QProcess process_;
};

} // namespace quillon::testing
