// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/DeviceProfileFile.h"

#include "profile/ModemFieldsFromDevice.h"
#include "profile/ModemKeys.h"
#include "profile/SecretKeys.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Secrets.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace profile
{

namespace
{

const QString ConfigSection = QStringLiteral("Config");

} // namespace

QList<SettingEntry> deviceProfileEntries(const DeviceValues& device)
{
    QList<SettingEntry> entries;
    for (const DeviceValue& value : device)
        if (value.read())
            entries << SettingEntry{value.key, value.value, isSecretOptionKey(value.key)};

    // Mapped onto a page with the address kind preset, so "both or neither"
    // keeps the kind options.ini starts with.
    ModemFields startPage;
    startPage.addressType = true;
    const ModemFields fields = modemFieldsFromValues(startPage, device).fields;
    if (fields.authServer)
        entries << SettingEntry{modemKeyText(ModemKey::ServerKind),
                                fields.dnsType ? QStringLiteral("4") : QStringLiteral("3")};
    return entries;
}

QString deviceProfileFileName(const QString& address, const QDate& date)
{
    QString safe = address.trimmed();
    for (QChar& c : safe)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            c = QLatin1Char('_');
    return QStringLiteral("device-%1-%2.ini").arg(safe, date.toString(Qt::ISODate));
}

void writeDeviceProfile(const QString& path, const QString& keyFile,
                        const QList<SettingEntry>& entries)
{
    // Built beside the target under a temporary name and renamed over it, so
    // an older profile is replaced only by a complete one.
    QTemporaryFile building(QFileInfo(path).absolutePath() + QStringLiteral("/.profile-XXXXXX"));
    if (!building.open())
        throw platform::WriteError(path);
    building.close();
    building.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    const platform::SecretStore secrets(keyFile);
    QList<platform::IniFile::Entry> values;
    for (const SettingEntry& entry : entries)
        values << platform::IniFile::Entry{
            ConfigSection, entry.key, entry.secret ? secrets.protect(entry.value) : entry.value};
    try {
        platform::IniFile(building.fileName()).writeStrings(values);
    } catch (const platform::WriteError&) {
        // The temporary name means nothing to the user, who chose `path`.
        throw platform::WriteError(path);
    }
    if (std::rename(QFile::encodeName(building.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        throw platform::WriteError(path);
    building.setAutoRemove(false);
}

} // namespace profile
