/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the program asks of the operating system before it opens a link: free
// the serial port from a process that may hold it, or forget stale address
// resolutions before a network link. Both go through one replaceable table so
// tests never touch real processes or the host's neighbour cache.

#include <QString>
#include <QStringList>
#include <functional>

namespace platform
{

// Sends SIGTERM to every process whose image name matches `name` (ASCII case
// ignored; the name may also match only the file-name part after the last
// '/', '\\' or ':'). The image name is the base name of the executable, or the
// process name when the executable cannot be read. Never signals this program
// itself. Returns whether the last signal sent succeeded; false when nothing
// matched.
bool terminateProcessesByImageName(const QString& name);

// The `ip` program the flush runs, named by absolute path so that no PATH
// entry can put another program in its place: the first of `candidates`
// that is an absolute path to an executable regular file; empty when none is.
QString ipProgram(const QStringList& candidates = {QStringLiteral("/usr/sbin/ip"),
                                                   QStringLiteral("/sbin/ip")});

// Starts "ip neigh flush all" on its own, without a shell, and does not wait
// for it or look at its outcome. Does nothing when ipProgram() finds no `ip`.
void flushArpCache();

struct SystemActions {
    std::function<bool(const QString& name)> killProcessesByName;
    std::function<void()> flushArpCache;
};

// The table in use; by default the real actions above.
SystemActions& systemActions();

// Puts other actions in place for its lifetime, e.g. recorders in a test.
class ScopedSystemActions
{
  public:
    explicit ScopedSystemActions(SystemActions replacement);
    ~ScopedSystemActions();
    ScopedSystemActions(const ScopedSystemActions&) = delete;
    ScopedSystemActions& operator=(const ScopedSystemActions&) = delete;

  private:
    SystemActions saved_;
};

} // namespace platform
