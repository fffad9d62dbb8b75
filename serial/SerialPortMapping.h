/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The library finds the device of COMn in the environment variable
// COMMPRO_COMn. A variable that was already there when the program started
// is the user's explicit word: it wins over a port picked in the program,
// which is opened by its path and never put into the environment.

#include <QMap>
#include <QString>
#include <QStringView>
#include <optional>

namespace quillon::link
{

// The n of a variable named COMMPRO_COMn: 1 to 999, no leading zeros;
// nothing for any other name.
std::optional<int> comNumberOfVariable(QStringView name);

// The COMMPRO_COMn variables of the environment the program started with, by n.
const QMap<int, QString>& startUpComVariables();

// Why the most recent serial open failed, as the library said (an errno
// value: ENOENT, EACCES, EBUSY, ENOTTY, ...); 0 after a serial open that
// succeeded or before any.
int lastSerialOpenError();
void rememberSerialOpenError(int error);

} // namespace quillon::link
