// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Inventory.h"

#include "cli/ProfileKeys.h"

#include "platform/IniFile.h"
#include "platform/Secrets.h"
#include "profile/ModemKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>

using namespace profile;

namespace cli
{

namespace
{

// Reads a CSV inventory into device rows. The bytes are first split into records, then the header
// decides which column is the device, its number, its name or a profile key, and then each further
// record becomes one row. The first problem ends the load with a message naming the source and
// line, so a caller gets all rows or none. Line numbers are carried from the splitter up to the
// rows, because blank lines and multi-line fields make them differ from the record index.
const QString DeviceColumn = QStringLiteral("device");
const QString NumberColumn = QStringLiteral("device_number");
const QString NameColumn = QStringLiteral("name");

// The line is where the record starts, counted from 1.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

struct CsvParse {
    QList<CsvRecord> records;
    QString error;
    int errorLine = 0;
    int errorColumn = 0;
};

// Splits CSV text into records. Blank lines are skipped; a quoted field may
// run over several lines, and the record keeps the line it started on.
CsvParse splitCsv(const QString& text)
{
    CsvParse result;
    CsvRecord record;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field was quoted and has closed
    bool recordHasText = false;
    int line = 1;
    record.line = 1;

    const auto endField = [&] {
        record.fields << field;
        field.clear();
        wasQuoted = false;
    };
    // A blank line yields one empty field and no text, so it is dropped. A line holding only ","
    // has two fields and is kept, as is one holding only a pair of quotes, because a quote counts
    // as text.
    const auto endRecord = [&] {
        endField();
        if (recordHasText || record.fields.size() > 1)
            result.records << record;
        record = CsvRecord{};
        recordHasText = false;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one: the field "a ""b""" reads as a "b". The second
                // is skipped so that it does not close the field.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                // A line break inside quotes belongs to the field, but still counts, so that later
                // records keep their true line.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            endField();
            recordHasText = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF is taken as one break; a CR alone also ends the record.
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
            // endRecord has just reset the record, so its starting line must be set afterwards.
            record.line = line;
        } else if (c == QLatin1Char('"')) {
            // A quote may only open a field: both a"b and a new quote after a closed one are
            // refused.
            if (!field.isEmpty() || wasQuoted) {
                result.error = QStringLiteral("a double quote inside a field that does not "
                                              "start with one");
                result.errorLine = line;
                // The fields already ended plus one give the column counted from 1.
                result.errorColumn = static_cast<int>(record.fields.size() + 1);
                return result;
            }
            quoted = true;
            recordHasText = true;
        } else {
            // Spaces count here too: a blank between a closing quote and the comma is an error.
            if (wasQuoted) {
                result.error = QStringLiteral("text after the closing double quote");
                result.errorLine = line;
                result.errorColumn = static_cast<int>(record.fields.size() + 1);
                return result;
            }
            field += c;
            recordHasText = true;
        }
    }
    if (quoted) {
        result.error = QStringLiteral("a quoted field is not closed");
        // By now the line count has run to the end of the text, so the start of the record is the
        // more useful place to report.
        result.errorLine = record.line;
        result.errorColumn = static_cast<int>(record.fields.size() + 1);
        return result;
    }
    // Ends a last record that has no line break. After a final line break it sees an empty record
    // and adds nothing.
    endRecord();
    return result;
}

// A column of 0 means that the message concerns the whole line, and it is then left out.
InventoryLoad failure(const QString& source, int line, int column, const QString& message)
{
    const QString where =
        column > 0 ? QStringLiteral("%1 line %2 column %3: ").arg(source).arg(line).arg(column)
                   : QStringLiteral("%1 line %2: ").arg(source).arg(line);
    return InventoryLoad{std::nullopt, QStringLiteral("inventory ") + where + message};
}

// On TCP/IP the device number is not on the wire: the endpoint alone names
// the device. A serial line may carry several numbered devices.
QString deviceIdentity(const InventoryRow& row)
{
    return row.address.wire() +
           (row.address.serial() ? QStringLiteral(" #%1").arg(row.deviceNumber) : QString());
}

// Indexes count from 0, and -1 means that the header lacks the column. Messages add 1.
struct Columns {
    int device = -1;
    int number = -1;
    int name = -1;
    QList<std::pair<int, QString>> overrides; // column index, profile key
};

} // namespace

InventoryLoad parseInventory(const QByteArray& csv, const QString& source,
                             std::uint16_t defaultDeviceNumber, const QString& keyFile)
{
    QByteArray content = csv;
    if (content.startsWith("\xEF\xBB\xBF")) // a byte-order mark from a spreadsheet
        content.remove(0, 3);
    const CsvParse parsed = splitCsv(QString::fromUtf8(content));
    if (!parsed.error.isEmpty())
        return failure(source, parsed.errorLine, parsed.errorColumn, parsed.error);
    if (parsed.records.isEmpty())
        return failure(source, 1, 0,
                       QStringLiteral("no header (the first line names the columns, "
                                      "one of them \"device\")"));

    const CsvRecord& header = parsed.records.first();
    Columns columns;
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields.at(i).trimmed();
        int* fixed = name == DeviceColumn   ? &columns.device
                     : name == NumberColumn ? &columns.number
                     : name == NameColumn   ? &columns.name
                                            : nullptr;
        const bool known = fixed || profileKeys().contains(name);
        if (!known)
            return failure(source, header.line, i + 1,
                           QStringLiteral("unknown column '%1' (device, device_number, name or a "
                                          "profile key)")
                               .arg(name));
        for (int j = 0; j < i; ++j)
            if (header.fields.at(j).trimmed() == name)
                return failure(source, header.line, i + 1,
                               QStringLiteral("column '%1' appears twice").arg(name));
        if (fixed)
            *fixed = i;
        else
            columns.overrides << std::pair{i, name};
    }
    if (columns.device < 0)
        return failure(source, header.line, 0,
                       QStringLiteral("the header has no \"device\" column"));

    QList<InventoryRow> rows;
    QHash<QString, int> firstLineOf; // wire + device number -> line
    for (qsizetype r = 1; r < parsed.records.size(); ++r) {
        const CsvRecord& record = parsed.records.at(r);
        if (record.fields.size() != header.fields.size())
            return failure(source, record.line, 0,
                           QStringLiteral("%1 fields where the header has %2")
                               .arg(record.fields.size())
                               .arg(header.fields.size()));
        InventoryRow row;
        row.line = record.line;
        row.device = record.fields.at(columns.device).trimmed();
        const DeviceParse device = parseDevice(row.device);
        if (!device.address)
            return failure(source, record.line, columns.device + 1, device.error);
        row.address = *device.address;

        row.deviceNumber = defaultDeviceNumber;
        if (columns.number >= 0 && !record.fields.at(columns.number).trimmed().isEmpty()) {
            const auto number = parseDeviceNumber(record.fields.at(columns.number).trimmed());
            if (!number)
                return failure(source, record.line, columns.number + 1,
                               QStringLiteral("'%1' is not a device number (0 ... 65535)")
                                   .arg(record.fields.at(columns.number)));
            row.deviceNumber = *number;
        }
        if (columns.name >= 0)
            row.name = record.fields.at(columns.name);

        for (const auto& [column, key] : columns.overrides) {
            // As the same value would read from the profile's INI file.
            QString value = platform::IniFile::trimmedValue(record.fields.at(column));
            if (value.isEmpty())
                continue;
            if (key == modemKeyText(ModemKey::Password)) {
                // A protected empty password opens to an empty one.
                const auto clear = platform::SecretStore(keyFile).tryReveal(value);
                if (!clear)
                    return failure(source, record.line, column + 1,
                                   QStringLiteral("the protected password cannot be opened with "
                                                  "the key in %1")
                                       .arg(keyFile));
                value = *clear;
            }
            row.overrides.insert(key, value);
        }

        const QString identity = deviceIdentity(row);
        if (const auto seen = firstLineOf.constFind(identity); seen != firstLineOf.cend())
            return failure(source, record.line, columns.device + 1,
                           QStringLiteral("device %1 is listed twice (first on line %2)")
                               .arg(row.device)
                               .arg(*seen));
        firstLineOf.insert(identity, record.line);
        rows << row;
    }
    return InventoryLoad{rows, QString()};
}

namespace
{

InventoryLoad entryFailure(const QString& source, qsizetype index, const QString& message)
{
    return InventoryLoad{
        std::nullopt,
        QStringLiteral("inventory %1 entry %2: %3").arg(source).arg(index + 1).arg(message)};
}

bool looksLikeJson(const QByteArray& content)
{
    for (const char c : content) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '[';
    }
    return false;
}

} // namespace

InventoryLoad parseJsonInventory(const QByteArray& json, const QString& source,
                                 std::uint16_t defaultDeviceNumber, const QString& keyFile)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return InventoryLoad{std::nullopt, QStringLiteral("inventory %1: not JSON: %2 at offset %3")
                                               .arg(source, parseError.errorString())
                                               .arg(parseError.offset)};
    if (!document.isArray())
        return InventoryLoad{
            std::nullopt,
            QStringLiteral("inventory %1: the JSON must be an array of objects").arg(source)};

    QList<InventoryRow> rows;
    QHash<QString, int> firstEntryOf;
    const QJsonArray entries = document.array();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).isObject())
            return entryFailure(source, i, QStringLiteral("must be an object"));
        QJsonObject object = entries.at(i).toObject();
        InventoryRow row;
        row.line = static_cast<int>(i + 1);
        const QJsonValue device = object.take(DeviceColumn);
        if (!device.isString())
            return entryFailure(source, i, QStringLiteral("\"device\" must be a text"));
        row.device = device.toString().trimmed();
        const DeviceParse parsed = parseDevice(row.device);
        if (!parsed.address)
            return entryFailure(source, i, parsed.error);
        row.address = *parsed.address;

        row.deviceNumber = defaultDeviceNumber;
        const QJsonValue number = object.take(NumberColumn);
        if (!number.isUndefined() && !number.isNull()) {
            const double value = number.toDouble(-1);
            if (!number.isDouble() || value != std::trunc(value) || value < 0 || value > 65535)
                return entryFailure(source, i,
                                    QStringLiteral("\"device_number\" must be a number from 0 "
                                                   "to 65535"));
            row.deviceNumber = static_cast<std::uint16_t>(value);
        }
        const QJsonValue name = object.take(NameColumn);
        if (!name.isUndefined() && !name.isNull() && !name.isString())
            return entryFailure(source, i, QStringLiteral("\"name\" must be a text"));
        row.name = name.toString();

        // Unlike a CSV cell, a key given as "" is a value of its own: empty.
        const ProfileLoad overrides = profileFromJson(
            object, keyFile, QStringLiteral("inventory %1 entry %2").arg(source).arg(i + 1));
        if (!overrides.profile)
            return InventoryLoad{std::nullopt, overrides.error};
        row.overrides = *overrides.profile;

        const QString identity = deviceIdentity(row);
        if (const auto seen = firstEntryOf.constFind(identity); seen != firstEntryOf.cend())
            return entryFailure(source, i,
                                QStringLiteral("device %1 is listed twice (first as entry %2)")
                                    .arg(row.device)
                                    .arg(*seen));
        firstEntryOf.insert(identity, row.line);
        rows << row;
    }
    return InventoryLoad{rows, QString()};
}

InventoryLoad parseAnyInventory(const QByteArray& content, const QString& source,
                                std::uint16_t defaultDeviceNumber, const QString& keyFile)
{
    if (looksLikeJson(content))
        return parseJsonInventory(content, source, defaultDeviceNumber, keyFile);
    return parseInventory(content, source, defaultDeviceNumber, keyFile);
}

InventoryLoad loadInventory(const QString& path, std::uint16_t defaultDeviceNumber,
                            const QString& keyFile, QIODevice& standardInput)
{
    if (path == QLatin1String("-"))
        return parseAnyInventory(standardInput.readAll(), QStringLiteral("standard input"),
                                 defaultDeviceNumber, keyFile);
    QFile file(path);
    if (QFileInfo(path).isDir())
        return InventoryLoad{std::nullopt,
                             QStringLiteral("inventory %1: is a directory").arg(path)};
    if (!file.open(QIODevice::ReadOnly))
        return InventoryLoad{std::nullopt,
                             QStringLiteral("inventory %1: %2").arg(path, file.errorString())};
    return parseAnyInventory(file.readAll(), path, defaultDeviceNumber, keyFile);
}

} // namespace cli
