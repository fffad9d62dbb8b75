/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The library opens serial lines by COM number and finds the device path of
// COMn in the environment variable COMMPRO_COMn. A device given by its path
// gets a COM number of its own, mapped before any worker starts (the
// environment must not change while other threads read it).

#include "cli/DeviceAddress.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace cli
{

class SerialPathMap
{
  public:
    // Picks numbers from 256 down that no comN address uses and that the
    // environment does not map already. Nothing when the numbers run out.
    static std::optional<SerialPathMap> assign(const QList<DeviceAddress>& addresses);

    // Sets COMMPRO_COMn for every mapped path. Call before threads start.
    void exportToEnvironment() const;

    // "COMn" as the library takes it, for any serial address.
    QString portName(const DeviceAddress& address) const;

  private:
    QHash<QString, int> numberOfPath_;
};

} // namespace cli
