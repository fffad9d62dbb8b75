// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Profile.h"

#include "cli/ProfileKeys.h"

#include "profile/ModemKeys.h"

#include "platform/IniFile.h"
#include "platform/Secrets.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <cmath>

using namespace profile;

namespace cli
{

namespace
{

const QString ConfigSection = QStringLiteral("Config");
const QString PasswordKey = modemKeyText(ModemKey::Password);

ProfileLoad failure(const QString& message)
{
    return ProfileLoad{std::nullopt, message};
}

// The INI reader's own trim, so that both find the same sections and keys.
QByteArrayView trimmed(QByteArrayView text)
{
    return platform::IniFile::trimmedBytes(text);
}

// The key names of the first [Config] section, found the way the INI reader
// finds them: section and key names without regard to case, lines without
// "=" and comment lines skipped.
QStringList configKeys(const QByteArray& content)
{
    QStringList keys;
    bool inConfig = false;
    bool seenConfig = false;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArrayView line = trimmed(rawLine);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArrayView name =
                trimmed(line.sliced(1, (close < 0 ? line.size() : close) - 1));
            inConfig = !seenConfig && qstrnicmp(name.data(), name.size(), "Config", 6) == 0;
            seenConfig = seenConfig || inConfig;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inConfig || equals < 0 || line.startsWith(';'))
            continue;
        keys << QString::fromUtf8(trimmed(line.first(equals)));
    }
    return keys;
}

// The clear password: a protected value must open with this user's key, or
// the run would send an empty password to every device. An empty password
// that was protected (the window protects whatever the field holds) opens
// to an empty one.
std::optional<QString> clearPassword(const QString& stored, const QString& keyFile)
{
    return platform::SecretStore(keyFile).tryReveal(stored);
}

// `where` names the source with its kind: "profile FILE".
QString passwordError(const QString& where, const QString& keyFile)
{
    return QStringLiteral("%1: %2: the protected password cannot be opened with the key "
                          "in %3 (saved by another user or on another machine?)")
        .arg(where, PasswordKey, keyFile);
}

// A JSON number counts only when it is a whole number an integer field can
// hold; 2.5 or 1e30 would not survive as the text the device expects.
std::optional<QString> jsonText(const QJsonValue& value, bool numeric)
{
    if (value.isString())
        return value.toString();
    if (numeric && value.isDouble()) {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) <= 2147483647.0)
            return QString::number(static_cast<qint64>(number));
    }
    return std::nullopt;
}

} // namespace

ProfileLoad loadIniProfile(const QString& path, const QString& keyFile)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        return failure(QStringLiteral("profile %1: is a directory").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("profile %1: %2").arg(path, file.errorString()));
    // Read once, to its end, and never opened again: a pipe, a FIFO or
    // standard input gives its text only once.
    const QByteArray content = file.readAll();
    file.close();

    Profile profile;
    for (const QString& written : configKeys(content)) {
        if (linkKeys().contains(written, Qt::CaseInsensitive))
            continue;
        const QString key = canonicalProfileKey(written);
        if (key.isEmpty())
            return failure(
                QStringLiteral("profile %1: unknown key '%2' in [Config]").arg(path, written));
        if (profile.contains(key))
            continue; // the first of two equal keys wins, as in the window
        profile.insert(key, platform::IniFile::readStringFrom(content, ConfigSection, key));
    }
    if (profile.contains(PasswordKey)) {
        const auto clear = clearPassword(profile.value(PasswordKey), keyFile);
        if (!clear)
            return failure(passwordError(QStringLiteral("profile ") + path, keyFile));
        profile.insert(PasswordKey, *clear);
    }
    return ProfileLoad{profile, QString()};
}

ProfileLoad loadJsonProfile(const QByteArray& json, const QString& keyFile,
                            const QString& sourceName)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(QStringLiteral("profile %1: not JSON: %2 at offset %3")
                           .arg(sourceName, parseError.errorString())
                           .arg(parseError.offset));
    if (!document.isObject())
        return failure(QStringLiteral("profile %1: the JSON must be one object").arg(sourceName));
    return profileFromJson(document.object(), keyFile, QStringLiteral("profile ") + sourceName);
}

ProfileLoad profileFromJson(const QJsonObject& object, const QString& keyFile, const QString& where)
{
    Profile profile;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (linkKeys().contains(it.key()))
            continue;
        if (!profileKeys().contains(it.key()))
            return failure(QStringLiteral("%1: unknown key '%2'").arg(where, it.key()));
        const auto text = jsonText(it.value(), isNumericKey(it.key()));
        if (!text)
            return failure(QStringLiteral("%1: %2: must be %3")
                               .arg(where, it.key(),
                                    isNumericKey(it.key())
                                        ? QStringLiteral("a text or a whole number")
                                        : QStringLiteral("a text")));
        profile.insert(it.key(), *text);
    }
    if (profile.contains(PasswordKey)) {
        const auto clear = clearPassword(profile.value(PasswordKey), keyFile);
        if (!clear)
            return failure(passwordError(where, keyFile));
        profile.insert(PasswordKey, *clear);
    }
    return ProfileLoad{profile, QString()};
}

ProfileLoad loadProfile(const QString& source, const QString& keyFile, QIODevice& standardInput)
{
    if (source == QLatin1String("-"))
        return loadJsonProfile(standardInput.readAll(), keyFile);
    return loadIniProfile(source, keyFile);
}

} // namespace cli
