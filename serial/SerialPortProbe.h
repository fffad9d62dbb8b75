/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Whether a serial device file could be opened now, judged from the file
// alone. The device is never opened: opening a serial line raises its
// modem-control lines and closing it drops them again, which would poke the
// device attached to it on every look.

#include <QString>

namespace platform
{

enum class SerialPortState {
    Usable,       // present, ours to open, held by nobody
    Absent,       // no such file (an adapter pulled out)
    NoPermission, // present, but the user may not read and write it
    InUse,        // another program holds it locked
    NotSerial,    // something other than a character device
};

// A holder counts when it holds a lock on the device (flock, record or
// open-file lock, as the device library itself takes); locks of this process
// do not count.
SerialPortState probeSerialPort(const QString& path);

// Whether one line of /proc/locks is a lock held on the given file (st_dev
// and st_ino of the device node) by a process other than `self`.
bool isLockOfOther(const QByteArray& line, unsigned deviceMajor, unsigned deviceMinor,
                   unsigned long long inode, long long self);

} // namespace platform
