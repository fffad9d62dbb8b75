// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/DeviceProfileFile.h"

#include "profile/ModemFieldsFromDevice.h"
#include "profile/ModemKeys.h"
#include "profile/SecretKeys.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/OutputTarget.h"
#include "platform/Secrets.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace profile
{

namespace
{

const QString ConfigSection = QStringLiteral("Config");

// Every byte of the built file into the target as it stands, each write
// checked, so a short one (a full device) is an error, not a cut profile.
void writeInPlace(const QString& path, const QString& built)
{
    QFile source(built);
    if (!source.open(QIODevice::ReadOnly))
        throw platform::WriteError(path);
    const QByteArray bytes = source.readAll();
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw platform::WriteError(path);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 count = target.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            throw platform::WriteError(path);
        written += count;
    }
    target.close();
    if (target.error() != QFileDevice::NoError)
        throw platform::WriteError(path);
}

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
    // an older profile is replaced only by a complete one. A target that is
    // no regular file (a device, a FIFO) is written in place instead, from
    // a file built where temporary files go: a rename would replace the
    // device node itself.
    const bool replacing = platform::replacedByRename(path);
    QTemporaryFile building((replacing ? QFileInfo(path).absolutePath() : QDir::tempPath()) +
                            QStringLiteral("/.profile-XXXXXX"));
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
    if (!replacing) {
        writeInPlace(path, building.fileName());
        return;
    }
    if (std::rename(QFile::encodeName(building.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        throw platform::WriteError(path);
    building.setAutoRemove(false);
}

} // namespace profile
