/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What one read of a device's option gave: the one reading type of the link,
// for the window's compare, the command-line tool and the batch's
// compare-first rule alike.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quillon::link
{

struct OptionReading {
    QString key;
    // 2000: read; 2001: the device has no such option; anything else: the
    // read failed (the library's or the device's status).
    std::uint16_t status = 0;
    // The value's bytes as the device stores them, when read; hidden ("~")
    // values come back plain, whatever the device's "~OS" says.
    QByteArray value;

    bool isRead() const;
    bool isMissing() const;
    // Read, or definitely missing: the device answered for this key.
    bool answered() const { return isRead() || isMissing(); }
    QString text() const { return QString::fromUtf8(value); }

    // The compare-first rule: whether this reading shows the device holding
    // `wanted`, so that nothing need be sent.
    bool holds(const QByteArray& wanted) const;
};

// The library's English text for a status of the device or the library
// ("no reply within the time-out"), for messages and tooltips.
QString linkStatusText(int status);

} // namespace quillon::link
