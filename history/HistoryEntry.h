/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// One apply as the history keeps it: which device, when, who, which program,
// how it ended, and for every key it wrote or meant to write the value the
// device held before and the value sent. Secret values are held in their
// protected form (platform/Secrets) from the moment they are noted.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace profile
{

// What a read of a key's value showed before the apply.
enum class BeforeState {
    Value,   // the device held `before`
    Missing, // the device had no such option (an empty value puts that back)
    Unread,  // the read failed: what the device held is not known
};

struct HistoryValue {
    QString key;
    BeforeState beforeState = BeforeState::Unread;
    QString before; // protected text when `secret`
    QString sent;   // protected text when `secret`
    bool secret = false;
    bool changed = true; // sent differs from before (known even for secrets)
};

// How the apply ended. Unknown is what a crash or a cut-off program leaves:
// the entry was saved before the first write and never completed.
enum class HistoryResult { Unknown, Changed, Failed, Ok };

QString historyResultName(HistoryResult result); // "unknown", "changed", "failed", "ok"

struct HistoryEntry {
    QString id; // unique, ties the completed entry to the one saved first
    QDateTime when;
    QString device; // see historyDeviceId()
    QString user;
    QString program;
    HistoryResult result = HistoryResult::Unknown;
    QStringList failedKeys;
    QList<HistoryValue> values;
    // Why the stored entry cannot be read by this version (a newer one's
    // result, say); empty for an entry that can. Such an entry is shown, kept
    // in the file as `stored` holds it, and never put back.
    QString unreadable;
    QJsonValue stored;

    const HistoryValue* value(const QString& key) const;
    QStringList changedKeys() const;
};

// The name one device goes by in the history, the same for the window and
// the command line: "HOST:PORT" for TCP/IP, "PATH#N" for a serial line (the
// path with symbolic links resolved, N the device number).
QString historyDeviceId(const QString& host, int port);
QString historySerialDeviceId(const QString& path, int deviceNumber);

// The user this program runs as.
QString currentUserName();

QJsonObject historyEntryToJson(const HistoryEntry& entry);
// Nothing when the object is not an entry this program can read; `reason`
// then says why.
std::optional<HistoryEntry> historyEntryFromJson(const QJsonObject& object,
                                                 QString* reason = nullptr);
// An entry of a history file as it is: read, or kept unreadable with what
// could be made of its id, time, user and program.
HistoryEntry historyEntryAsStored(const QJsonValue& json);
// "unreadable (unknown result "partial")", or the result's name.
QString historyEntryStateText(const HistoryEntry& entry);
QJsonObject historyValueToJson(const HistoryValue& value);

// Whether JSON text nests no deeper than a history file does (a few levels;
// eight are allowed). Checked before parsing: a parse of arrays nested a
// thousand deep builds far more than the text holds, and no such text is a
// history anyway.
bool historyJsonIsShallow(const QByteArray& text);
std::optional<HistoryValue> historyValueFromJson(const QJsonValue& json);

} // namespace profile
