/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// One INI file read and written key by key, with the semantics the settings
// rely on: section and key names match without regard to case, a missing
// file, section or key reads empty, values are read up to 2047 characters,
// and lines that are not touched survive a write unchanged. Every call opens,
// uses and releases the file; nothing is cached. Writes are atomic
// (temporary file + rename). A file the layer creates is private to the
// user (mode 0600, whatever the umask); a file that exists keeps its mode.

#include <QList>
#include <QString>

namespace platform
{

class IniFile
{
  public:
    explicit IniFile(QString path);

    QString path() const { return path_; }

    // Empty when the file, the section or the key is missing or unreadable.
    QString readString(const QString& section, const QString& key) const;

    // The same read from a file's contents already in memory: for a source
    // that can be read only once (a pipe, a FIFO, standard input).
    static QString readStringFrom(const QByteArray& contents, const QString& section,
                                  const QString& key);

    // Replaces the value where the key stands or appends it to the section,
    // creating section and file as needed. Carriage returns, line feeds and
    // zero bytes in the value are dropped so a value can never add lines.
    // Throws WriteError with the full path when the file cannot be written;
    // the old file is then left as it was.
    void writeString(const QString& section, const QString& key, const QString& value) const;

    struct Entry {
        QString section;
        QString key;
        QString value;
    };

    // Sets every entry, in order, with one atomic write: the file ends up
    // byte for byte as writeString() called for each entry in turn would
    // leave it, but either all entries are written or none. An empty list
    // writes nothing (and creates no file).
    void writeStrings(const QList<Entry>& entries) const;

    // A value without the blanks the reader drops around it (spaces, tabs,
    // carriage returns, vertical tabs, form feeds): for values that come from
    // elsewhere (a CSV cell) but must read as an INI file's would.
    static QString trimmedValue(const QString& value);
    // The same trim on a line's bytes, for readers of their own that must
    // find sections and keys where this reader does.
    static QByteArrayView trimmedBytes(QByteArrayView text);

    static constexpr int MaxValueLength = 2047;

  private:
    QString path_;
};

} // namespace platform
