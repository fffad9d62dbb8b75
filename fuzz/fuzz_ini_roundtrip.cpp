// SPDX-License-Identifier: GPL-3.0-or-later
// The INI editor against arbitrary file contents: a value written under a
// section and key reads back as written, and every other line of the file
// comes through the write byte for byte.
//
// Input: section, key and value separated by zero bytes, then the file's
// content (any bytes, zeros included). Missing parts are empty.
#include "fuzz/fuzz_check.h"
#include "platform/IniFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace
{

// Blanks as the reader trims them around names and values.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArray trimmedBlanks(QByteArray text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// What the writer puts into the file for a name or value.
QByteArray written(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return bytes;
}

// A value as it must read back: the written bytes without blanks at either
// end, cut to the longest value the reader returns, never half a surrogate pair.
QString expectedReadBack(const QString& value)
{
    QString text = QString::fromUtf8(trimmedBlanks(written(value)));
    if (text.size() > platform::IniFile::MaxValueLength) {
        text.truncate(platform::IniFile::MaxValueLength);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// Names that a line of the file can hold and give back unchanged. Others
// (a "]" in a section, a "=" in a key, blanks at either end, a key that
// reads as a comment or a section header) are still written, but cannot be
// found again by the same name.
bool representable(const QByteArray& section, const QByteArray& key)
{
    return section == trimmedBlanks(section) && !section.contains(']') &&
           key == trimmedBlanks(key) && !key.contains('=') && !key.startsWith(';') &&
           !key.startsWith('[');
}

QList<QByteArray> linesOf(const QByteArray& data)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype newline = data.indexOf('\n', start);
        const qsizetype end = newline < 0 ? data.size() : newline + 1;
        lines.append(data.mid(start, end - start));
        start = end;
    }
    return lines;
}

QByteArray terminatorOf(const QByteArray& line)
{
    QByteArrayView text = line;
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.endsWith('\r'))
        text.chop(1);
    return line.sliced(text.size());
}

// The old last line may gain a line end when something is added after it.
bool sameOrTerminated(const QByteArray& before, const QByteArray& after, bool isLast)
{
    if (after == before)
        return true;
    return isLast && !before.endsWith('\n') && (after == before + "\n" || after == before + "\r\n");
}

bool isLineEnd(const QByteArray& text)
{
    return text == "\n" || text == "\r\n";
}

// Old and new file differ only by the one written line: replaced in place,
// inserted into its section, or appended with a new section header.
void checkOnlyEntryChanged(const QByteArray& before, const QByteArray& after,
                           const QByteArray& entry, const QByteArray& header)
{
    const QList<QByteArray> oldLines = linesOf(before);
    const QList<QByteArray> newLines = linesOf(after);
    const qsizetype oldCount = oldLines.size();
    const auto sameUpTo = [&](qsizetype count, qsizetype shiftFrom) {
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype j = i < shiftFrom ? i : i + 1;
            if (!sameOrTerminated(oldLines[i], newLines[j], i == oldCount - 1))
                return false;
        }
        return true;
    };

    if (newLines.size() == oldCount) {
        qsizetype changed = -1;
        for (qsizetype i = 0; i < oldCount; ++i) {
            if (oldLines[i] != newLines[i]) {
                FUZZ_CHECK(changed < 0);
                changed = i;
            }
        }
        if (changed >= 0)
            FUZZ_CHECK(newLines[changed] == entry + terminatorOf(oldLines[changed]));
        return;
    }
    if (newLines.size() == oldCount + 1) {
        qsizetype inserted = -1;
        for (qsizetype i = 0; i <= oldCount && inserted < 0; ++i) {
            const QByteArray& line = newLines[i];
            if (line.startsWith(entry) && isLineEnd(line.sliced(entry.size())) &&
                sameUpTo(oldCount, i))
                inserted = i;
        }
        FUZZ_CHECK(inserted >= 0);
        return;
    }
    FUZZ_CHECK(newLines.size() == oldCount + 2);
    FUZZ_CHECK(sameUpTo(oldCount, oldCount));
    const QByteArray& headerLine = newLines[oldCount];
    const QByteArray& entryLine = newLines[oldCount + 1];
    FUZZ_CHECK(headerLine.startsWith(header) && isLineEnd(headerLine.sliced(header.size())));
    FUZZ_CHECK(entryLine.startsWith(entry) && isLineEnd(entryLine.sliced(entry.size())));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(data) == data.size());
}

// One scratch folder for the whole run, under TMPDIR.
const QString& scratchFile()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/fuzz_ini-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("options.ini"));
    FUZZ_CHECK(dir.isValid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray parts[3];
    qsizetype at = 0;
    for (QByteArray& part : parts) {
        const qsizetype zero = input.indexOf('\0', at);
        const qsizetype end = zero < 0 ? input.size() : zero;
        part = input.mid(at, end - at);
        at = zero < 0 ? input.size() : zero + 1;
    }
    const QString section = QString::fromUtf8(parts[0]);
    const QString key = QString::fromUtf8(parts[1]);
    const QString value = QString::fromUtf8(parts[2]);
    const QByteArray content = input.mid(at);

    const QString& path = scratchFile();
    writeAll(path, content);
    const platform::IniFile ini(path);
    ini.writeString(section, key, value);
    const QByteArray after = readAll(path);

    const QByteArray entry = written(key) + '=' + written(value);
    checkOnlyEntryChanged(content, after, entry, '[' + written(section) + ']');

    if (representable(written(section), written(key))) {
        FUZZ_CHECK(ini.readString(section, key) == expectedReadBack(value));
        // Found again, so a second write of the same value changes nothing.
        ini.writeString(section, key, value);
        FUZZ_CHECK(readAll(path) == after);
    }
    return 0;
}
