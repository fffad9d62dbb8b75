// The main window's operations on options.ini. Each call opens, uses and
// releases the file, so a change made outside the program is seen next time.

#include "app/LinksetMain.h"

#include "platform/IniFile.h"
#include "platform/Secrets.h"

namespace
{

const QString ConfigSection = QStringLiteral("Config");

} // namespace

QString TLinkset::ReadSetting(const QString& key) const
{
    return platform::IniFile(paths_.optionsFile).readString(ConfigSection, key);
}

void TLinkset::WriteSetting(const QString& key, const QString& value) const
{
    platform::IniFile(paths_.optionsFile).writeString(ConfigSection, key, value);
}

QString TLinkset::ReadProtectedSetting(const QString& key) const
{
    return platform::SecretStore(paths_.keyFile).reveal(ReadSetting(key));
}

std::optional<QString> TLinkset::TryReadProtectedSetting(const QString& key) const
{
    return platform::SecretStore(paths_.keyFile).tryReveal(ReadSetting(key));
}

void TLinkset::WriteProtectedSetting(const QString& key, const QString& clearValue) const
{
    WriteSetting(key, platform::SecretStore(paths_.keyFile).protect(clearValue));
}

void TLinkset::SaveNetLinkSettings(const QString& address, const QString& port) const
{
    WriteSetting(QStringLiteral("locatIP"), address);
    WriteSetting(QStringLiteral("Port"), port);
}

void TLinkset::SaveComLinkSettings(const QString& deviceNumber, const QString& comPort,
                                   const QString& baudRate) const
{
    WriteSetting(QStringLiteral("DeviceID"), deviceNumber);
    WriteSetting(QStringLiteral("COMPort"), comPort);
    WriteSetting(QStringLiteral("Baudrate"), baudRate);
}
