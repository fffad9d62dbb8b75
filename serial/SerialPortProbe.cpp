// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/SerialPortProbe.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform
{

namespace
{

// Every lock of the system, one per line:
// "3: FLOCK  ADVISORY  WRITE 4242 00:05:1093 0 EOF"; waiters read "3: -> FLOCK ...".
bool lockedByOther(const struct stat& node)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const long long self = getpid();
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (isLockOfOther(line, major(node.st_dev), minor(node.st_dev), node.st_ino, self))
            return true;
    return false;
}

} // namespace

bool isLockOfOther(const QByteArray& line, unsigned deviceMajor, unsigned deviceMinor,
                   unsigned long long inode, long long self)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    // A waiter's line names the same file as its holder's; the holder decides.
    if (fields.size() < 6 || fields.at(1) == "->")
        return false;
    const QList<QByteArray> file = fields.at(5).split(':');
    if (file.size() != 3)
        return false;
    bool ok[4] = {};
    const unsigned lockMajor = file.at(0).toUInt(&ok[0], 16);
    const unsigned lockMinor = file.at(1).toUInt(&ok[1], 16);
    const unsigned long long lockInode = file.at(2).toULongLong(&ok[2], 10);
    const long long holder = fields.at(4).toLongLong(&ok[3], 10);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return false;
    return lockMajor == deviceMajor && lockMinor == deviceMinor && lockInode == inode &&
           holder != self;
}

SerialPortState probeSerialPort(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat node {
    };
    if (name.isEmpty() || stat(name.constData(), &node) != 0)
        return errno == EACCES ? SerialPortState::NoPermission : SerialPortState::Absent;
    if (!S_ISCHR(node.st_mode))
        return SerialPortState::NotSerial;
    if (access(name.constData(), R_OK | W_OK) != 0)
        return errno == ENOENT ? SerialPortState::Absent : SerialPortState::NoPermission;
    return lockedByOther(node) ? SerialPortState::InUse : SerialPortState::Usable;
}

} // namespace platform
