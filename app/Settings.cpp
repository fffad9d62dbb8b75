// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include "link/LinkCallRunner.h"
#include "platform/IniFile.h"
#include "platform/Secrets.h"

using namespace quillon::link;

namespace app
{

namespace
{

const QString ConfigSection = QStringLiteral("Config");

} // namespace

QString AppSettings::ReadSetting(const QString& key) const
{
    return platform::IniFile(paths_.optionsFile).readString(ConfigSection, key);
}

void AppSettings::WriteSetting(const QString& key, const QString& value) const
{
    platform::IniFile(paths_.optionsFile).writeString(ConfigSection, key, value);
}

QString AppSettings::ReadProtectedSetting(const QString& key) const
{
    return platform::SecretStore(paths_.keyFile).reveal(ReadSetting(key));
}

std::optional<QString> AppSettings::TryReadProtectedSetting(const QString& key) const
{
    return platform::SecretStore(paths_.keyFile).tryReveal(ReadSetting(key));
}

void AppSettings::WriteProtectedSetting(const QString& key, const QString& clearValue) const
{
    WriteSetting(key, ProtectSetting(clearValue));
}

QString AppSettings::ProtectSetting(const QString& clearValue) const
{
    return platform::SecretStore(paths_.keyFile).protect(clearValue);
}

void AppSettings::WriteSettings(const SettingValues& values) const
{
    QList<platform::IniFile::Entry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values)
        entries.append({ConfigSection, key, value});
    // The write ends with a sync, which a busy disk can make last: during a
    // device action it waits where the library's calls wait, so the window
    // keeps answering; an error it raises still comes out here.
    runLinkCall([&] { platform::IniFile(paths_.optionsFile).writeStrings(entries); });
}

SettingValues AppSettings::NetLinkSettings(const QString& address, const QString& port)
{
    return {{QStringLiteral("locatIP"), address}, {QStringLiteral("Port"), port}};
}

SettingValues AppSettings::ComLinkSettings(const QString& deviceNumber, const QString& comPort,
                                           const QString& baudRate)
{
    return {{QStringLiteral("DeviceID"), deviceNumber},
            {QStringLiteral("COMPort"), comPort},
            {QStringLiteral("Baudrate"), baudRate}};
}

void AppSettings::SaveNetLinkSettings(const QString& address, const QString& port) const
{
    WriteSettings(NetLinkSettings(address, port));
}

void AppSettings::SaveComLinkSettings(const QString& deviceNumber, const QString& comPort,
                                      const QString& baudRate, const QString& portChoice) const
{
    WriteSettings(ComLinkSettings(deviceNumber, comPort, baudRate) +
                  SerialPortChoiceSetting(portChoice));
}

SettingValues AppSettings::SerialPortChoiceSetting(const QString& port) const
{
    // Written only when it changed, so a file of a user who never picks a
    // port keeps exactly the keys it always had.
    if (port == ReadSetting(QStringLiteral("COMDevice")))
        return {};
    return {{QStringLiteral("COMDevice"), port}};
}

} // namespace app
