/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The inventory: a CSV file with a header naming its columns (or the same
// rows as JSON, see parseJsonInventory). "device" is
// required; "device_number" and "name" are optional, and a column named after
// a profile key overrides the profile for its row (a per-SIM user name or
// password). An empty cell keeps the profile's value; a cell's value is
// trimmed of blanks as an INI file's value is.

#include "cli/DeviceAddress.h"
#include "cli/Profile.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace cli
{

struct InventoryRow {
    int line = 0;   // in the file, from 1
    QString device; // as written
    DeviceAddress address;
    std::uint16_t deviceNumber = 1;
    QString name;
    Profile overrides; // clear values
};

struct InventoryLoad {
    std::optional<QList<InventoryRow>> rows;
    QString error; // names the file, the line and, where one is at fault, the column
};

// Parses CSV text (RFC 4180: "," between fields, fields in double quotes may
// hold commas, quotes written twice and line breaks). defaultDeviceNumber is
// used where the row gives none. A device listed twice (same wire, same device
// number) is an error.
InventoryLoad parseInventory(const QByteArray& csv, const QString& sourceName,
                             std::uint16_t defaultDeviceNumber, const QString& keyFile);

// The same as a JSON array of objects, one per device: "device" (required),
// "device_number", "name", and profile keys whose values are read as in a
// JSON profile. A key left out keeps the profile's value; a key given as ""
// is written empty (which a CSV cannot say: its empty cell keeps the
// profile's value).
InventoryLoad parseJsonInventory(const QByteArray& json, const QString& sourceName,
                                 std::uint16_t defaultDeviceNumber, const QString& keyFile);

// `path` is a file (read once, to its end, so a pipe or FIFO serves as
// well), or "-" for the text on `standardInput`. A text whose first
// character other than blanks is "[" is a JSON inventory, any other a CSV one.
InventoryLoad loadInventory(const QString& path, std::uint16_t defaultDeviceNumber,
                            const QString& keyFile, QIODevice& standardInput);

} // namespace cli
