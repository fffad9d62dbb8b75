/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What happened to one device in an apply run, and its line in the report.

#include "link/DeviceControl.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace cli
{

enum class DeviceStatus {
    Ok,          // every value was already on the device; nothing was sent
    Changed,     // written, restart and enable acknowledged (or, with --check, would
                 // be)
    Failed,      // some value did not reach the device, or did not survive the
                 // restart, or the device did not acknowledge its restart or its
                 // enable
    Unreachable, // no link, or a link on which the device did not answer
};

using quillon::link::ControlAnswer;

QString statusName(DeviceStatus status);
// "done", "refused", "no answer"; null for nothing.
QJsonValue controlAnswerName(const std::optional<ControlAnswer>& answer);

struct KeyDiff {
    QString key;
    QString before; // "(hidden)" for secrets
    QString after;
};

struct DeviceResult {
    QString device; // as the user wrote it
    std::uint16_t deviceNumber = 1;
    bool serialLine = false; // the number tells devices on one line apart
    QString name;
    DeviceStatus status = DeviceStatus::Unreachable;
    QStringList changedKeys;   // differed on the device (and were to be written)
    QStringList writtenKeys;   // the device acknowledged their write
    QStringList confirmedKeys; // their write got no answer; a read then found
                               // them in place
    QStringList unknownKeys;   // sent, or meant to be sent, with no answer: may or
                               // may not be on it
    QStringList failedKeys;    // refused; after --verify, those that did not survive
                               // the restart
    QList<KeyDiff> diff;
    std::optional<bool> verified; // only when --verify asked for it and the device restarted
    std::optional<ControlAnswer> restart; // nothing when no restart was due
    std::optional<ControlAnswer> enable;  // nothing when the device was never disabled
    QString historyFile;                  // holds this run's entry; empty when none was made
    QString errorMessage;                 // empty for ok and changed
    QString errorReason;                  // the cause in a few words ("connection refused"); empty
                                          // when none
    qint64 durationMs = 0;
};

// One JSON object on one line. "diff" is present only when withDiff is set.
QByteArray reportLine(const DeviceResult& result, bool withDiff);

// The device's line for a person: "DEVICE (NAME): STATUS: KEYS; MESSAGE",
// with withDiff each differing key beneath it as "  KEY: BEFORE -> AFTER"
// (a secret as "  KEY: (changed)"). Each line is one line, whatever the
// device, name or values hold.
QByteArray textLines(const DeviceResult& result, bool withDiff);

} // namespace cli
