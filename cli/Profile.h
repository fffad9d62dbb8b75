/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// A modem profile: the [Config] keys the window saves for the modem page, with
// the clear values the apply works from. Read from an options.ini (saved by
// the window or written by hand) or from a JSON object on standard input.

#include <QIODevice>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

namespace cli
{

// Key (spelled as the window saves it) to clear value. Keys the profile does
// not give are absent, as a missing key reads empty in the window's restore.
using Profile = QMap<QString, QString>;

struct ProfileLoad {
    std::optional<Profile> profile;
    QString error; // set when profile is empty; names the file and the key
};

// Reads an INI profile: the keys of its first [Config] section. The protected
// password is opened with the key in keyFile; a clear one is taken as it
// stands. Link keys are ignored; any other unknown key is an error.
ProfileLoad loadIniProfile(const QString& path, const QString& keyFile);

// Reads a JSON object with the same keys. Values are texts, or whole numbers
// for the numeric keys; other types, unknown keys and a protected password
// that cannot be opened are errors.
ProfileLoad loadJsonProfile(const QByteArray& json, const QString& keyFile,
                            const QString& sourceName = QStringLiteral("standard input"));

// The same from an object already parsed; `where` begins every error
// ("profile FILE", "inventory FILE entry 3").
ProfileLoad profileFromJson(const QJsonObject& object, const QString& keyFile,
                            const QString& where);

// `source` is a file path, or "-" for a JSON object on `standardInput`.
ProfileLoad loadProfile(const QString& source, const QString& keyFile, QIODevice& standardInput);

} // namespace cli
