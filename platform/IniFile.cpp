// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniFile.h"

#include "platform/Errors.h"
#include "platform/Utf8Text.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <optional>
#include <utility>

#include <sys/stat.h>

// The file is edited as text, line by line, the way the old profile routines
// treated it: the first matching section and key win, and every line the
// write does not touch (comments, blank lines, odd lines, other sections, the
// file's own line ends) is carried over byte for byte.

namespace platform
{

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// What one line of the file is, with its terminator kept apart so an edited
// line ends the way it did before.
class IniText
{
  public:
    explicit IniText(const QByteArray& data)
    {
        qsizetype start = 0;
        while (start < data.size()) {
            const qsizetype newline = data.indexOf('\n', start);
            const qsizetype end = newline < 0 ? data.size() : newline + 1;
            lines_.append(data.mid(start, end - start));
            start = end;
        }
        // New lines follow the file's own convention, taken from its first line end.
        const qsizetype firstNewline = data.indexOf('\n');
        if (firstNewline > 0 && data.at(firstNewline - 1) == '\r')
            lineEnd_ = "\r\n";
    }

    QByteArray data() const { return lines_.join(); }

    std::optional<QByteArrayView> value(QByteArrayView section, QByteArrayView key) const
    {
        const auto line = findKey(section, key);
        if (!line)
            return std::nullopt;
        const QByteArrayView text = content(*line);
        return trimmed(text.sliced(text.indexOf('=') + 1));
    }

    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
    {
        const QByteArray entry = key.toByteArray() + '=' + value.toByteArray();
        if (const auto line = findKey(section, key)) {
            lines_[*line] = entry + terminator(*line);
            return;
        }
        if (const auto header = findSection(section)) {
            // After the section's last non-blank line, so blank lines that
            // separate it from the next section stay where they are.
            qsizetype insertAt = *header + 1;
            const qsizetype end = sectionEnd(*header);
            for (qsizetype i = insertAt; i < end; ++i) {
                if (!trimmed(content(i)).isEmpty())
                    insertAt = i + 1;
            }
            terminateLine(insertAt - 1);
            lines_.insert(insertAt, entry + lineEnd_);
            return;
        }
        terminateLine(lines_.size() - 1);
        lines_.append('[' + section.toByteArray() + ']' + lineEnd_);
        lines_.append(entry + lineEnd_);
    }

  private:
    QByteArrayView content(qsizetype line) const
    {
        QByteArrayView text = lines_.at(line);
        if (text.endsWith('\n'))
            text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        return text;
    }

    QByteArray terminator(qsizetype line) const
    {
        return lines_.at(line).sliced(content(line).size());
    }

    // Lines are split at line feeds only, so a last line that ends in a lone
    // carriage return is still open: a line added after it must not run on.
    void terminateLine(qsizetype line)
    {
        if (line < 0 || lines_.at(line).endsWith('\n'))
            return;
        lines_[line].append(lines_.at(line).endsWith('\r') ? QByteArray("\n") : lineEnd_);
    }

    std::optional<QByteArrayView> sectionName(qsizetype line) const
    {
        const QByteArrayView text = trimmed(content(line));
        if (!text.startsWith('['))
            return std::nullopt;
        const qsizetype close = text.indexOf(']');
        return trimmed(text.sliced(1, (close < 0 ? text.size() : close) - 1));
    }

    std::optional<qsizetype> findSection(QByteArrayView section) const
    {
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const auto name = sectionName(i);
            if (name && sameName(*name, section))
                return i;
        }
        return std::nullopt;
    }

    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines_.size() && !sectionName(i))
            ++i;
        return i;
    }

    std::optional<qsizetype> findKey(QByteArrayView section, QByteArrayView key) const
    {
        const auto header = findSection(section);
        if (!header)
            return std::nullopt;
        const qsizetype end = sectionEnd(*header);
        for (qsizetype i = *header + 1; i < end; ++i) {
            const QByteArrayView text = trimmed(content(i));
            const qsizetype equals = text.indexOf('=');
            if (equals < 0 || text.startsWith(';'))
                continue;
            if (sameName(trimmed(text.first(equals)), key))
                return i;
        }
        return std::nullopt;
    }

    QList<QByteArray> lines_;
    QByteArray lineEnd_ = "\n";
};

// Line breaks or zero bytes in a name or value would let it add lines, keys
// or whole sections to the file.
QByteArray singleLine(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return bytes;
}

QString cutToMaxLength(QString value)
{
    if (value.size() > IniFile::MaxValueLength) {
        value.truncate(IniFile::MaxValueLength);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    return value;
}

// The mode the saved file gets: a new file holds settings that may include
// secrets, so only its owner may read it; an existing one keeps its mode.
mode_t modeToSave(const QString& path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return info.st_mode & 07777;
    return S_IRUSR | S_IWUSR;
}

// Unbuffered, and every byte accounted for: a buffered QSaveFile takes a
// short write (disk full, file size limit) as done and commits a cut file.
// The temporary file gets its final mode before a byte goes in, so a new
// file is never readable by others, not even for a moment.
void saveAtomically(const QString& path, const QByteArray& data, const QString& fullPath)
{
    const mode_t mode = modeToSave(path);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw WriteError(fullPath);
    if (::fchmod(out.handle(), mode) != 0) {
        out.cancelWriting();
        throw WriteError(fullPath);
    }
    qsizetype written = 0;
    while (written < data.size()) {
        const qint64 count = out.write(data.constData() + written, data.size() - written);
        if (count <= 0) {
            out.cancelWriting();
            throw WriteError(fullPath);
        }
        written += count;
    }
    if (!out.commit())
        throw WriteError(fullPath);
}

// The current contents, empty for a file that does not exist yet.
QByteArray contentsToEdit(const QString& path, const QString& fullPath)
{
    QFile current(path);
    if (!current.exists())
        return {};
    // A read-only file refuses the write even though a rename could replace it.
    if (!QFileInfo(path).isWritable() || !current.open(QIODevice::ReadOnly))
        throw WriteError(fullPath);
    return current.readAll();
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key) const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readStringFrom(file.readAll(), section, key);
}

QString IniFile::readStringFrom(const QByteArray& contents, const QString& section,
                                const QString& key)
{
    const IniText text(contents);
    const auto value = text.value(singleLine(section), singleLine(key));
    if (!value)
        return {};
    return cutToMaxLength(textFromUtf8(*value));
}

QByteArrayView IniFile::trimmedBytes(QByteArrayView text)
{
    return trimmed(text);
}

QString IniFile::trimmedValue(const QString& value)
{
    const auto blank = [](QChar c) { return c.unicode() < 0x80 && isBlank(char(c.unicode())); };
    qsizetype start = 0;
    qsizetype end = value.size();
    while (start < end && blank(value.at(start)))
        ++start;
    while (end > start && blank(value.at(end - 1)))
        --end;
    return value.mid(start, end - start);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    writeStrings({{section, key, value}});
}

void IniFile::writeStrings(const QList<Entry>& entries) const
{
    if (entries.isEmpty())
        return;
    const QString fullPath = QFileInfo(path_).absoluteFilePath();

    QByteArray data = contentsToEdit(path_, fullPath);
    for (const Entry& entry : entries) {
        // Parsed afresh for every entry, exactly as a separate write would
        // read the file: the convention for new line ends is taken from the
        // text as it stands, and an earlier entry can change it.
        IniText text(data);
        text.setValue(singleLine(entry.section), singleLine(entry.key), singleLine(entry.value));
        data = text.data();
    }

    saveAtomically(path_, data, fullPath);
}

} // namespace platform
