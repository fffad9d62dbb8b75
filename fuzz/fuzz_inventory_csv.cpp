// SPDX-License-Identifier: GPL-3.0-or-later
// The inventory reader of quillon-cli against any bytes. Besides not crashing:
//  - a refusal names the file and a line the text has;
//  - every row it gives comes through the report unchanged: the report
//    line is one line of JSON whose "device" is the row's device text, which
//    reads again as the same device, and whose "name" is the row's name
//    (null for none); a device path holds no zero character;
//  - the rows written back as CSV, every field quoted and the password
//    protected, read as the same rows;
//  - the reader's heap grows by no more than 64 bytes per input byte.
//
// Input: the CSV file's bytes. Protected passwords open with the fixed key of
// fuzz/scratch.h.
#include "cli/DeviceAddress.h"
#include "cli/DeviceResult.h"
#include "cli/Inventory.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/heap_watch.h"
#include "fuzz/scratch.h"
#include "platform/Secrets.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace
{

const QString Source = QStringLiteral("fuzz.csv");

// QStringList's and the reader's own small allocations for an empty input.
constexpr std::int64_t FixedAllowance = 64 * 1024;

cli::InventoryLoad parse(const QByteArray& csv)
{
    return cli::parseInventory(csv, Source, 1, fuzz::fixedKeyFile());
}

bool sameAddress(const cli::DeviceAddress& a, const cli::DeviceAddress& b)
{
    return a.kind == b.kind && a.host == b.host && a.port == b.port && a.comNumber == b.comNumber &&
           a.path == b.path && a.baud == b.baud;
}

void checkReportCarries(const cli::InventoryRow& row)
{
    cli::DeviceResult result;
    result.device = row.device;
    result.name = row.name;
    result.status = cli::DeviceStatus::Ok;
    const QByteArray line = cli::reportLine(result, false);
    FUZZ_CHECK(line.endsWith('\n') && line.count('\n') == 1);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isObject());
    const QJsonObject object = document.object();
    FUZZ_CHECK(object.value(QStringLiteral("device")).toString() == row.device);
    const QJsonValue name = object.value(QStringLiteral("name"));
    FUZZ_CHECK(row.name.isEmpty() ? name.isNull() : name.toString() == row.name);

    // A path the system opens as written, so that two names of one line are
    // known to be one.
    FUZZ_CHECK(!row.address.path.contains(QChar(0)));

    const cli::DeviceParse again =
        cli::parseDevice(object.value(QStringLiteral("device")).toString());
    FUZZ_CHECK(again.address && sameAddress(*again.address, row.address));
}

QByteArray quoted(const QString& field)
{
    QByteArray text = field.toUtf8();
    text.replace('"', "\"\"");
    return '"' + text + '"';
}

// A cell as the inventory holds it: the password protected, so that an
// empty one stays an override and is not taken for an empty cell.
QByteArray cell(const QString& key, const cli::Profile& overrides)
{
    if (!overrides.contains(key))
        return QByteArray();
    const QString value = overrides.value(key);
    return quoted(key == QLatin1String("ModemPassword")
                      ? platform::SecretStore(fuzz::fixedKeyFile()).protect(value)
                      : value);
}

// The rows as a CSV file of their own: the fixed columns, then every key
// some row overrides.
QByteArray rewritten(const QList<cli::InventoryRow>& rows)
{
    QStringList keys;
    for (const cli::InventoryRow& row : rows)
        for (auto it = row.overrides.cbegin(); it != row.overrides.cend(); ++it)
            if (!keys.contains(it.key()))
                keys << it.key();
    QByteArray csv = "device,device_number,name";
    for (const QString& key : keys)
        csv += ',' + key.toUtf8();
    csv += "\r\n";
    for (const cli::InventoryRow& row : rows) {
        csv += quoted(row.device) + ',' + QByteArray::number(row.deviceNumber) + ',' +
               quoted(row.name);
        for (const QString& key : keys)
            csv += ',' + cell(key, row.overrides);
        csv += "\r\n";
    }
    return csv;
}

void checkRowsReadAgain(const QList<cli::InventoryRow>& rows)
{
    const cli::InventoryLoad again = parse(rewritten(rows));
    if (!again.rows)
        std::fprintf(stderr, "the rows written back are refused: %s\n",
                     again.error.toUtf8().constData());
    FUZZ_CHECK(again.rows);
    FUZZ_CHECK(again.rows->size() == rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const cli::InventoryRow& before = rows.at(i);
        const cli::InventoryRow& after = again.rows->at(i);
        FUZZ_CHECK(after.device == before.device);
        FUZZ_CHECK(sameAddress(after.address, before.address));
        FUZZ_CHECK(after.deviceNumber == before.deviceNumber);
        FUZZ_CHECK(after.name == before.name);
        FUZZ_CHECK(after.overrides == before.overrides);
    }
}

// Lines as the reader counts them: a line feed, a carriage return or both end one.
qsizetype lineCount(const QByteArray& csv)
{
    return csv.count('\n') + csv.count('\r') + 1;
}

void checkRefusal(const QString& error, const QByteArray& csv)
{
    const QString prefix = QStringLiteral("inventory ") + Source + QStringLiteral(" line ");
    FUZZ_CHECK(error.startsWith(prefix));
    const QString rest = error.sliced(prefix.size());
    qsizetype digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit())
        ++digits;
    bool number = false;
    const qlonglong line = rest.first(digits).toLongLong(&number);
    FUZZ_CHECK(number && line >= 1 && line <= lineCount(csv));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray csv(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::fixedKeyFile(); // made before the heap is watched

    cli::InventoryLoad loaded;
    {
        const fuzz::HeapWatch watch;
        loaded = parse(csv);
        if (!fuzz::withinHeapBound(watch, size, FixedAllowance))
            std::fprintf(stderr, "heap grew by %lld bytes for %zu input bytes\n",
                         static_cast<long long>(*watch.peakGrowth()), size);
        FUZZ_CHECK(fuzz::withinHeapBound(watch, size, FixedAllowance));
    }
    if (!loaded.rows) {
        checkRefusal(loaded.error, csv);
        return 0;
    }
    FUZZ_CHECK(loaded.error.isEmpty());
    for (const cli::InventoryRow& row : *loaded.rows)
        checkReportCarries(row);
    checkRowsReadAgain(*loaded.rows);
    return 0;
}
