/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Reading many options of a device without changing anything on it: the
// device is not disabled, nothing is written, and the window's link is
// closed at the end whatever happens (DeviceHandle 0 afterwards).

#include "link/OptionReading.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace quillon::link
{

struct OptionReadBack {
    QList<OptionReading> readings; // one per key asked for, in that order
    // The link was lost part-way: the keys after the last answered one were
    // not read and carry the lost link's status.
    bool linkLost = false;
    int answered = 0; // reads the device answered before the link was lost
};

// How a read-back shares the window's thread.
struct ReadBackPacing {
    // Lets the window repaint and take input before each read.
    std::function<void()> processEvents;
    // Told before each read: its position (1..total) and its key.
    std::function<void(int position, int total, const QString& key)> progress;
};

// Reads every key on the window's link (DeviceHandle, which must be open),
// then closes the link and clears DeviceHandle, on every path.
OptionReadBack readOptionsAndClose(const QStringList& keys,
                                   const ReadBackPacing& pacing = ReadBackPacing{});

} // namespace quillon::link
