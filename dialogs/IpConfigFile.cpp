// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/IpConfigFile.h"

#include "platform/IniFile.h"
#include "platform/SettingsLocation.h"

#include <QDir>
#include <QFileInfo>

namespace dialogs
{

namespace
{

// Keeps the wireless address settings as texts in one section of IPconfig.ini. Each load or save
// builds its own IniFile from ipConfigFilePath(), so a new directory applies from the next call.
// IPRadio tells which mode is chosen, "0" for DHCP and "1" for a fixed address.
const QString Section = QStringLiteral("Config");
const QString ChoiceKey = QStringLiteral("IPRadio");
const QString AddressKey = QStringLiteral("IPaddress");
const QString MaskKey = QStringLiteral("subMask");
const QString GatewayKey = QStringLiteral("GateWay");

// Returned by reference so that the setter and the path lookup share one value, empty until set.
QString& directoryOverride()
{
    static QString directory;
    return directory;
}

platform::IniFile ipConfigFile()
{
    return platform::IniFile(ipConfigFilePath());
}

} // namespace

void setIpConfigDirectory(const QString& directory)
{
    directoryOverride() = directory;
}

QString ipConfigFilePath()
{
    const QString directory =
        directoryOverride().isEmpty() ? platform::settingsDirectory() : directoryOverride();
    // The full path, because a write error shows it to the user.
    return QFileInfo(QDir(directory).filePath(QStringLiteral("IPconfig.ini"))).absoluteFilePath();
}

void LoadIpConfig(QString& address, QString& mask, QString& gateway, QString& choice)
{
    const platform::IniFile file = ipConfigFile();
    address = file.readString(Section, AddressKey).trimmed();
    mask = file.readString(Section, MaskKey).trimmed();
    gateway = file.readString(Section, GatewayKey).trimmed();
    choice = file.readString(Section, ChoiceKey).trimmed();
}

void SaveDhcpChoice()
{
    // Only the choice changes, so a fixed address stored earlier stays in the file.
    ipConfigFile().writeString(Section, ChoiceKey, QStringLiteral("0"));
}

// The texts are stored as given; checking that they are addresses is left to the caller.
void SaveStaticAddress(const QString& address, const QString& mask, const QString& gateway)
{
    const platform::IniFile file = ipConfigFile();
    file.writeString(Section, AddressKey, address);
    file.writeString(Section, MaskKey, mask);
    file.writeString(Section, GatewayKey, gateway);
    // Last, so that a failed write never marks a half-stored address as chosen.
    file.writeString(Section, ChoiceKey, QStringLiteral("1"));
}

} // namespace dialogs
