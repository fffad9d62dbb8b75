// SPDX-License-Identifier: GPL-3.0-or-later
// The device-values file ("Save device values…", read back by quillon-cli's
// "--profile FILE") from both ends.
//
// Input starting with "v": the values a device gave, one per key of the
// modem read-back in its order, separated by zero bytes; a value's first byte
// says how the read went (even, as "r": read; 1 mod 4, as "e": no such
// option; 3 mod 4, as "g": a failed read), the rest is the value. They are saved as the window
// saves them, and
//  - quillon-cli opens the file, and its profile holds exactly the values
//    read (the password as it was, the others as an INI line keeps them:
//    line breaks and zero bytes dropped, blanks trimmed, 2047 characters);
//  - the profile passes or fails the modem checks with one of their messages.
//
// Any other input: its bytes after the first are a device-values file as a
// user may have edited it. Besides not crashing,
//  - a refusal names the file;
//  - an accepted profile holds what the window reads from the same file for
//    each of its keys (a key it leaves out reads empty there too);
//  - it passes or fails the modem checks with one of their messages;
//  - saved again as device values, it reads back the same;
//  - the reader's heap grows by no more than 64 bytes per input byte.
//
// Protected passwords open with the fixed key of fuzz/scratch.h.
#include "cli/Profile.h"
#include "cli/ProfileKeys.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/heap_watch.h"
#include "fuzz/modem_check_property.h"
#include "fuzz/scratch.h"
#include "platform/IniFile.h"
#include "platform/Secrets.h"
#include "profile/DeviceProfileFile.h"
#include "profile/DeviceValue.h"
#include "profile/ModemKeys.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace profile;

namespace
{

const QString PasswordKey = QStringLiteral("ModemPassword");

// Reading the file's bytes and the key lists' lookups.
constexpr std::int64_t FixedAllowance = 64 * 1024;

QString scratchFile(const char* name)
{
    return fuzz::scratchDir().filePath(QLatin1String(name));
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// A value as an INI line gives it back after it was written.
QString iniReadBack(const QString& value)
{
    QString text = value;
    text.removeIf([](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\0');
    });
    while (!text.isEmpty() && isBlank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    if (text.size() > platform::IniFile::MaxValueLength) {
        text.truncate(platform::IniFile::MaxValueLength);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

cli::ProfileLoad load(const QString& path)
{
    return cli::loadIniProfile(path, fuzz::fixedKeyFile());
}

void requireAccepted(const cli::ProfileLoad& loaded)
{
    if (!loaded.profile)
        std::fprintf(stderr, "refused: %s\n", loaded.error.toUtf8().constData());
    FUZZ_CHECK(loaded.profile);
}

DeviceValues deviceValuesFrom(const QByteArray& input)
{
    const QList<QByteArray> parts = input.split('\0');
    DeviceValues device;
    const QStringList& keys = modemOptionKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        DeviceValue value;
        value.key = keys.at(i);
        const QByteArray part = i < parts.size() ? parts.at(i) : QByteArray();
        const int how = part.isEmpty() ? 3 : static_cast<unsigned char>(part.front()) % 4;
        value.status = how % 2 == 0 ? DeviceStatusRead : how == 1 ? DeviceStatusNoSuchOption : 3002;
        value.value = QString::fromUtf8(part.mid(1));
        device << value;
    }
    return device;
}

void checkSavedValuesReadBack(const QByteArray& input)
{
    const DeviceValues device = deviceValuesFrom(input);
    const QList<SettingEntry> entries = deviceProfileEntries(device);
    const QString path = scratchFile("device-values.ini");
    QFile::remove(path);
    writeDeviceProfile(path, fuzz::fixedKeyFile(), entries);

    const cli::ProfileLoad loaded = load(path);
    requireAccepted(loaded);
    const cli::Profile& profile = *loaded.profile;
    FUZZ_CHECK(profile.size() == entries.size());
    for (const SettingEntry& entry : entries) {
        FUZZ_CHECK(profile.contains(entry.key));
        const QString expected = entry.secret ? entry.value : iniReadBack(entry.value);
        FUZZ_CHECK(profile.value(entry.key) == expected);
    }
    fuzz::checkModemCheckOutcome(profile);
}

// What the window's restore reads for a key: the value, the password opened.
QString windowReads(const platform::IniFile& ini, const QString& key)
{
    const QString stored = ini.readString(QStringLiteral("Config"), key);
    if (key != PasswordKey)
        return stored;
    return platform::SecretStore(fuzz::fixedKeyFile()).reveal(stored);
}

void checkSavedAgain(const cli::Profile& profile)
{
    QList<SettingEntry> entries;
    for (const QString& key : cli::profileKeys())
        if (profile.contains(key))
            entries << SettingEntry{key, profile.value(key), key == PasswordKey};
    const QString path = scratchFile("saved-again.ini");
    QFile::remove(path);
    writeDeviceProfile(path, fuzz::fixedKeyFile(), entries);

    const cli::ProfileLoad again = load(path);
    requireAccepted(again);
    FUZZ_CHECK(again.profile->size() == profile.size());
    for (auto it = profile.cbegin(); it != profile.cend(); ++it) {
        const QString expected = it.key() == PasswordKey ? it.value() : iniReadBack(it.value());
        FUZZ_CHECK(again.profile->value(it.key()) == expected);
    }
}

void checkEditedFile(const QByteArray& content, std::size_t size)
{
    const QString path = scratchFile("edited.ini");
    fuzz::writeFile(path, content);

    cli::ProfileLoad loaded;
    {
        const fuzz::HeapWatch watch;
        loaded = load(path);
        if (!fuzz::withinHeapBound(watch, size, FixedAllowance))
            std::fprintf(stderr, "heap grew by %lld bytes for %zu input bytes\n",
                         static_cast<long long>(*watch.peakGrowth()), size);
        FUZZ_CHECK(fuzz::withinHeapBound(watch, size, FixedAllowance));
    }
    if (!loaded.profile) {
        FUZZ_CHECK(
            loaded.error.startsWith(QStringLiteral("profile ") + path + QStringLiteral(": ")));
        return;
    }
    FUZZ_CHECK(loaded.error.isEmpty());
    const cli::Profile& profile = *loaded.profile;

    const platform::IniFile ini(path);
    for (const QString& key : cli::profileKeys()) {
        const QString window = windowReads(ini, key);
        if (profile.value(key) != window)
            std::fprintf(stderr, "%s: quillon-cli reads '%s', the window '%s'\n",
                         key.toUtf8().constData(), profile.value(key).toUtf8().constData(),
                         window.toUtf8().constData());
        FUZZ_CHECK(profile.value(key) == window);
    }
    fuzz::checkModemCheckOutcome(profile);
    checkSavedAgain(profile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::fixedKeyFile(); // made, and the key lists built, before the heap is watched
    cli::profileKeys();
    if (input.startsWith('v'))
        checkSavedValuesReadBack(input.sliced(1));
    else
        checkEditedFile(input.mid(1), size);
    return 0;
}
