/* SPDX-License-Identifier: GPL-3.0-or-later */
// Makes a path unusable as a directory, for tests of failed writes.
#pragma once

#include <QFile>
#include <QString>

// Creates a regular file at `path`, where a test's code expects a directory:
// no write under it can succeed, whoever runs the test (root included).
// False when the file could not be created.
inline bool createBlockingFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}
