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

QJsonObject keyObject(const ModemKeyRow& row)
{
    QJsonObject object{
        {QStringLiteral("key"), row.key},
        {QStringLiteral("parameter"), row.parameter},
        {QStringLiteral("kind"), kindWord(row.kind)},
        {QStringLiteral("secret"), row.secret},
        {QStringLiteral("hidden"), row.hidden},
        {QStringLiteral("group"), groupWord(row.group)},
        {QStringLiteral("on_device"), row.onDevice},
        {QStringLiteral("max_length"), row.longestValue},
    };
    if (row.kind == ModemKeyKind::Number)
        object.insert(QStringLiteral("range"),
                      QJsonArray{row.low, row.high == std::numeric_limits<int>::max()
                                              ? QJsonValue(QJsonValue::Null)
                                              : QJsonValue(row.high)});
    const QStringList choices = writtenChoices(row);
    if (!choices.isEmpty())
        object.insert(QStringLiteral("choices"), QJsonArray::fromStringList(choices));
    if (row.kind == ModemKeyKind::ListPosition)
        object.insert(QStringLiteral("items"), QJsonArray::fromStringList(row.choices));
    return object;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QStringList tableCells(const ModemKeyRow& row)
{
    QString values = rangeText(row);
    if (values.isEmpty())
        values = writtenChoices(row).join(QLatin1Char(','));
    return {row.key,
            row.parameter,
            kindWord(row.kind),
            values.isEmpty() ? QStringLiteral("-") : values,
            yesNo(row.secret),
            yesNo(row.hidden),
            groupWord(row.group),
            QString::number(row.longestValue)};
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
    QList<QStringList> lines = {{QStringLiteral("KEY"), QStringLiteral("PARAMETER"),
                                 QStringLiteral("KIND"), QStringLiteral("VALUES"),
                                 QStringLiteral("SECRET"), QStringLiteral("HIDDEN"),
                                 QStringLiteral("GROUP"), QStringLiteral("MAX")}};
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
