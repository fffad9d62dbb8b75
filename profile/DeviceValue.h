/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What a device answered when one of its options was read, in terms the page
// logic understands without the link's headers.

#include <QList>
#include <QString>

namespace profile
{

// The device's answers that the read-back tells apart; every other status is
// a read that failed.
inline constexpr int DeviceStatusRead = 2000;
inline constexpr int DeviceStatusNoSuchOption = 2001;

struct DeviceValue {
    QString key;
    int status = 0;
    QString value; // only meaningful when the read succeeded

    bool read() const { return status == DeviceStatusRead; }
};

using DeviceValues = QList<DeviceValue>;

} // namespace profile
