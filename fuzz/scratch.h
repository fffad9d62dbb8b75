/* SPDX-License-Identifier: GPL-3.0-or-later */
// Files a target needs while it runs: one private folder under TMPDIR for the
// whole run, and a key file in it that holds a fixed key, so a seed can carry
// a protected password that opens (and the fuzzer can damage one that did).
#pragma once

#include "fuzz/fuzz_check.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace fuzz
{

inline const QTemporaryDir& scratchDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillon-fuzz-XXXXXX"));
    FUZZ_CHECK(dir.isValid());
    return dir;
}

// The key the seeds' protected passwords were made with.
inline const QString& fixedKeyFile()
{
    static const QString path = [] {
        const QString file = scratchDir().filePath(QStringLiteral("secret.key"));
        QFile key(file);
        FUZZ_CHECK(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(key.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        FUZZ_CHECK(key.write(QByteArrayLiteral("quillon fuzz seeds, fixed key 32")) == 32);
        return file;
    }();
    return path;
}

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(data) == data.size());
}

} // namespace fuzz
