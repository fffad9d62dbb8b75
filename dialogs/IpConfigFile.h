/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// IPconfig.ini: how the device's wireless interface gets its address. The
// dialog writes it and the wireless apply reads it, so these operations need
// no dialog. Every call opens, uses and releases the file.

#include <QString>

namespace dialogs
{

// The directory that holds IPconfig.ini. An empty directory (the default)
// means the executable's directory; tests point it at a directory of their own.
void setIpConfigDirectory(const QString& directory);
QString ipConfigFilePath();

// The stored "IPaddress", "subMask", "GateWay" and "IPRadio" texts, each empty
// when the file or the key is missing, with blanks at either end dropped.
void LoadIpConfig(QString& address, QString& mask, QString& gateway, QString& choice);

// Throw platform::WriteError naming the file when it cannot be written. The
// keys are written one by one, so a failure can leave the earlier ones.
void SaveDhcpChoice();
void SaveStaticAddress(const QString& address, const QString& mask, const QString& gateway);

} // namespace dialogs
