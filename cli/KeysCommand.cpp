// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/KeysCommand.h"

#include "platform/Utf8Text.h"
#include "profile/ModemKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <cstdio>
#include <limits>

using namespace profile;

namespace cli
{

namespace
{

QString kindWord(ModemKeyKind kind)
{
    switch (kind) {
    case ModemKeyKind::Text:
        return QStringLiteral("text");
    case ModemKeyKind::Number:
        return QStringLiteral("number");
    case ModemKeyKind::ListPosition:
        return QStringLiteral("list_position");
    case ModemKeyKind::Address:
        return QStringLiteral("address");
    case ModemKeyKind::Switch:
        return QStringLiteral("switch");
    case ModemKeyKind::Choice:
        return QStringLiteral("choice");
    }
    return {};
}

QString groupWord(ModemKeyGroup group)
{
    switch (group) {
    case ModemKeyGroup::Modem:
        return QStringLiteral("modem");
    case ModemKeyGroup::Server:
        return QStringLiteral("server");
    case ModemKeyGroup::ServerSwitch:
        return QStringLiteral("server_switch");
    }
    return {};
}

// The values a key can be written with, as the device and options.ini
// spell them; empty for free text and numbers.
QStringList writtenChoices(const ModemKeyRow& row)
{
    switch (row.kind) {
    case ModemKeyKind::ListPosition: {
        QStringList values;
        for (qsizetype item = 0; item < row.choices.size(); ++item)
            values << QString::number(item + row.positionBase);
        return values;
    }
    case ModemKeyKind::Switch:
        return {QStringLiteral("0"), QStringLiteral("1")};
    case ModemKeyKind::Choice:
        return row.choices;
    case ModemKeyKind::Text:
    case ModemKeyKind::Number:
    case ModemKeyKind::Address:
        break;
    }
    return {};
}

// "1..60", "1..", or empty when the key has no range.
QString rangeText(const ModemKeyRow& row)
{
    if (row.kind != ModemKeyKind::Number)
        return {};
    const QString high =
        row.high == std::numeric_limits<int>::max() ? QString() : QString::number(row.high);
    return QStringLiteral("%1..%2").arg(row.low).arg(high);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QJsonValue rangeValue(const ModemKeyRow& row)
{
    if (row.kind != ModemKeyKind::Number)
        return QJsonValue(QJsonValue::Undefined);
    return QJsonArray{row.low, row.high == std::numeric_limits<int>::max()
                                   ? QJsonValue(QJsonValue::Null)
                                   : QJsonValue(row.high)};
}

QJsonValue listValue(const QStringList& values)
{
    return values.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                            : QJsonValue(QJsonArray::fromStringList(values));
}

// One column of the key table: its JSON name and its heading in the text
// table (either may be absent), and how a row fills it. A JSON value left
// undefined leaves the name out of that key's object.
struct KeyColumn {
    const char* name;
    const char* heading;
    QJsonValue (*json)(const ModemKeyRow&);
    QString (*cell)(const ModemKeyRow&);
};

const KeyColumn Columns[] = {
    {"key", "KEY", [](const ModemKeyRow& r) { return QJsonValue(r.key); },
     [](const ModemKeyRow& r) { return r.key; }},
    {"parameter", "PARAMETER", [](const ModemKeyRow& r) { return QJsonValue(r.parameter); },
     [](const ModemKeyRow& r) { return r.parameter; }},
    {"kind", "KIND", [](const ModemKeyRow& r) { return QJsonValue(kindWord(r.kind)); },
     [](const ModemKeyRow& r) { return kindWord(r.kind); }},
    {"range", nullptr, rangeValue, nullptr},
    {"choices", nullptr, [](const ModemKeyRow& r) { return listValue(writtenChoices(r)); },
     nullptr},
    {nullptr, "VALUES", nullptr,
     [](const ModemKeyRow& r) {
         QString values = rangeText(r);
         if (values.isEmpty())
             values = writtenChoices(r).join(QLatin1Char(','));
         return values.isEmpty() ? QStringLiteral("-") : values;
     }},
    {"secret", "SECRET", [](const ModemKeyRow& r) { return QJsonValue(r.secret); },
     [](const ModemKeyRow& r) { return yesNo(r.secret); }},
    {"hidden", "HIDDEN", [](const ModemKeyRow& r) { return QJsonValue(r.hidden); },
     [](const ModemKeyRow& r) { return yesNo(r.hidden); }},
    {"group", "GROUP", [](const ModemKeyRow& r) { return QJsonValue(groupWord(r.group)); },
     [](const ModemKeyRow& r) { return groupWord(r.group); }},
    {"on_device", nullptr, [](const ModemKeyRow& r) { return QJsonValue(r.onDevice); }, nullptr},
    {"max_length", "MAX", [](const ModemKeyRow& r) { return QJsonValue(r.longestValue); },
     [](const ModemKeyRow& r) { return QString::number(r.longestValue); }},
    {"items", nullptr,
     [](const ModemKeyRow& r) {
         if (r.kind == ModemKeyKind::ListPosition)
             return listValue(r.choices);
         return listValue(r.choiceNames);
     },
     nullptr},
};

QJsonObject keyObject(const ModemKeyRow& row)
{
    QJsonObject object;
    for (const KeyColumn& column : Columns)
        if (column.name) {
            const QJsonValue value = column.json(row);
            if (!value.isUndefined())
                object.insert(QLatin1String(column.name), value);
        }
    return object;
}

QStringList tableHeadings()
{
    QStringList headings;
    for (const KeyColumn& column : Columns)
        if (column.heading)
            headings << QLatin1String(column.heading);
    return headings;
}

QStringList tableCells(const ModemKeyRow& row)
{
    QStringList cells;
    for (const KeyColumn& column : Columns)
        if (column.heading)
            cells << column.cell(row);
    return cells;
}

} // namespace

QByteArray keysJson()
{
    QJsonArray keys;
    for (const ModemKeyRow& row : modemKeyRows())
        keys.append(keyObject(row));
    return platform::jsonText(QJsonDocument(keys)) + '\n';
}

QByteArray keysTable()
{
    QList<QStringList> lines = {tableHeadings()};
    for (const ModemKeyRow& row : modemKeyRows())
        lines << tableCells(row);
    QList<qsizetype> widths(lines.first().size(), 0);
    for (const QStringList& cells : lines)
        for (qsizetype column = 0; column < cells.size(); ++column)
            widths[column] = std::max(widths[column], cells.at(column).size());
    QString text;
    for (const QStringList& cells : lines) {
        QString line;
        for (qsizetype column = 0; column < cells.size(); ++column)
            line += column + 1 < cells.size()
                        ? cells.at(column).leftJustified(widths.at(column) + 2)
                        : cells.at(column);
        text += line + QLatin1Char('\n');
    }
    return text.toUtf8();
}

int runKeys(bool json)
{
    const QByteArray text = json ? keysJson() : keysTable();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return 0;
}

} // namespace cli
