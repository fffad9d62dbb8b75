// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace profile
{

namespace
{

// Converts history entries to and from JSON and builds the device and user names stored in them.
// Writing goes from historyEntryToJson through historyValueToJson; reading goes back through
// historyEntryFromJson, which refuses the whole entry if one value is bad. historyEntryAsStored
// wraps that reader so a refused entry still comes back, carrying the reason and its original
// JSON. Both directions share the two name tables, whose positions are the enum values: reordering
// a table or its enum changes what a stored name means.
const char* const beforeStateNames[] = {"value", "missing", "unread"};
const char* const resultNames[] = {"unknown", "changed", "failed", "ok"};

// Turns a name back into the enum whose number is its position in the table, so "failed" in
// resultNames gives 2. The match is exact and case-sensitive; a missing JSON field arrives as an
// empty string and matches nothing.
template <typename Enum, size_t N>
std::optional<Enum> enumByName(const char* const (&names)[N], const QString& name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return static_cast<Enum>(i);
    return std::nullopt;
}

} // namespace

QJsonObject historyValueToJson(const HistoryValue& value)
{
    QJsonObject object;
    object[QStringLiteral("key")] = value.key;
    object[QStringLiteral("beforeState")] =
        QLatin1String(beforeStateNames[static_cast<int>(value.beforeState)]);
    object[QStringLiteral("before")] = value.before;
    object[QStringLiteral("sent")] = value.sent;
    object[QStringLiteral("secret")] = value.secret;
    object[QStringLiteral("changed")] = value.changed;
    return object;
}

// Only the key and a known beforeState are required. The other fields fall back to defaults when
// absent or of the wrong type.
std::optional<HistoryValue> historyValueFromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    HistoryValue value;
    value.key = object.value(QStringLiteral("key")).toString();
    const auto state = enumByName<BeforeState>(
        beforeStateNames, object.value(QStringLiteral("beforeState")).toString());
    if (value.key.isEmpty() || !state)
        return std::nullopt;
    value.beforeState = *state;
    value.before = object.value(QStringLiteral("before")).toString();
    value.sent = object.value(QStringLiteral("sent")).toString();
    value.secret = object.value(QStringLiteral("secret")).toBool();
    // An absent flag counts as changed, so such a value still appears in changedKeys().
    value.changed = object.value(QStringLiteral("changed")).toBool(true);
    return value;
}

QString historyResultName(HistoryResult result)
{
    return QLatin1String(resultNames[static_cast<int>(result)]);
}

// Returns the first match if a key occurs twice. The pointer leads into values, so it is valid
// only while the entry lives and that list is not modified.
const HistoryValue* HistoryEntry::value(const QString& key) const
{
    for (const HistoryValue& value : values)
        if (value.key == key)
            return &value;
    return nullptr;
}

QStringList HistoryEntry::changedKeys() const
{
    QStringList keys;
    for (const HistoryValue& value : values)
        if (value.changed)
            keys << value.key;
    return keys;
}

QString historyDeviceId(const QString& host, int port)
{
    // The window's address edit pads its parts ("010. 01.002.003"); the
    // command line takes the plain form. Both name one device.
    QStringList parts = host.split(QLatin1Char('.'));
    bool numeric = parts.size() == 4;
    for (QString& part : parts) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        numeric = numeric && ok && number >= 0 && number <= 255;
        part = QString::number(number);
    }
    return QStringLiteral("%1:%2")
        .arg(numeric ? parts.join(QLatin1Char('.')) : host.trimmed())
        .arg(port);
}

QString historySerialDeviceId(const QString& path, int deviceNumber)
{
    // Resolving symbolic links gives two names of one port the same id. The result is empty when
    // the path does not exist, and then the cleaned path stands in.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return QStringLiteral("%1#%2")
        .arg(resolved.isEmpty() ? QDir::cleanPath(path) : resolved)
        .arg(deviceNumber);
}

QString currentUserName()
{
    // The reentrant lookup: a fleet's workers record their entries at once,
    // and getpwuid's one static record would be shared among them.
    passwd account{};
    passwd* found = nullptr;
    // The strings in account point into this buffer, so it must outlive the copy into the QString.
    std::vector<char> buffer(16384);
    // The call also returns 0 when the user has no entry, leaving found null; the name then comes
    // from USER, or failing that from the numeric id.
    if (::getpwuid_r(::geteuid(), &account, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::geteuid()) : user;
}

QJsonObject historyEntryToJson(const HistoryEntry& entry)
{
    QJsonObject object;
    object[QStringLiteral("id")] = entry.id;
    // Stored in UTC, so the text does not depend on the writer's time zone.
    object[QStringLiteral("time")] = entry.when.toUTC().toString(Qt::ISODateWithMs);
    object[QStringLiteral("device")] = entry.device;
    object[QStringLiteral("user")] = entry.user;
    object[QStringLiteral("program")] = entry.program;
    object[QStringLiteral("result")] = historyResultName(entry.result);
    object[QStringLiteral("failedKeys")] = QJsonArray::fromStringList(entry.failedKeys);
    QJsonArray values;
    for (const HistoryValue& value : entry.values)
        values.append(historyValueToJson(value));
    object[QStringLiteral("values")] = values;
    return object;
}

namespace
{

// What names an entry (its id, time, device, user and program), read as far
// as the object has it.
HistoryEntry entryHeading(const QJsonObject& object)
{
    HistoryEntry entry;
    entry.id = object.value(QStringLiteral("id")).toString();
    entry.when =
        QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    entry.device = object.value(QStringLiteral("device")).toString();
    entry.user = object.value(QStringLiteral("user")).toString();
    entry.program = object.value(QStringLiteral("program")).toString();
    return entry;
}

} // namespace

// The checks run in a fixed order and the first failure supplies the reason. The reason may be
// null, and is left untouched on success.
std::optional<HistoryEntry> historyEntryFromJson(const QJsonObject& object, QString* reason)
{
    const auto refuse = [reason](const QString& why) -> std::optional<HistoryEntry> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    HistoryEntry entry = entryHeading(object);
    const QString resultName = object.value(QStringLiteral("result")).toString();
    const auto result = enumByName<HistoryResult>(resultNames, resultName);
    const QJsonValue values = object.value(QStringLiteral("values"));
    if (entry.id.isEmpty())
        return refuse(QStringLiteral("no id"));
    if (!entry.when.isValid())
        return refuse(QStringLiteral("no time"));
    if (!result)
        return refuse(QStringLiteral("unknown result \"%1\"").arg(resultName));
    if (!values.isArray())
        return refuse(QStringLiteral("no list of values"));
    entry.result = *result;
    // A missing failedKeys list reads as empty and does not refuse the entry.
    for (const QJsonValue& key : object.value(QStringLiteral("failedKeys")).toArray())
        entry.failedKeys << key.toString();
    for (const QJsonValue& json : values.toArray()) {
        const auto value = historyValueFromJson(json);
        if (!value)
            return refuse(QStringLiteral("a value without a key or with an unknown state"));
        entry.values << *value;
    }
    return entry;
}

HistoryEntry historyEntryAsStored(const QJsonValue& json)
{
    QString reason = QStringLiteral("not an object");
    if (json.isObject())
        if (auto entry = historyEntryFromJson(json.toObject(), &reason))
            return *entry;
    // For JSON that is not an object, toObject() is empty, so the heading has empty texts and an
    // invalid time.
    HistoryEntry entry = entryHeading(json.toObject());
    entry.unreadable = reason;
    entry.stored = json;
    return entry;
}

QString historyEntryStateText(const HistoryEntry& entry)
{
    return entry.unreadable.isEmpty() ? historyResultName(entry.result)
                                      : QStringLiteral("unreadable (%1)").arg(entry.unreadable);
}

// Scans the bytes without parsing, so nesting can be limited before a parser sees the text. Eight
// open brackets pass and a ninth returns false. True says nothing about whether the JSON is valid.
bool historyJsonIsShallow(const QByteArray& text)
{
    constexpr int MaxDepth = 8;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside strings do not count. The escaped flag skips one character after a
        // backslash, so \" does not end the string while the last quote of "a\\" does.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace profile
