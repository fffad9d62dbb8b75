/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// quillon-cli history and restore: what each apply to a device replaced, and
// the way back to it.

#include "cli/ApplyCommand.h"
#include "cli/CommandLine.h"

#include "history/HistoryEntry.h"

#include <QJsonObject>

namespace cli
{

// Lists a device's entries, newest first, numbered from 1. Exit status 0, or
// 1 for a device that cannot be parsed.
int runHistory(const HistoryRequest& request);

// One entry as "history --json" shows it: secret values read "(hidden)".
QJsonObject historyEntryReport(const profile::HistoryEntry& entry, int number);

// The option list that puts an entry's before-values back, in the entry's
// order; an error text when one cannot be put back (a secret this user's key
// does not open). A key whose earlier value was never read is left out and
// named in `skipped`; one the device did not have is left out and named in
// `absent` (the protocol can write an option, never remove one).
struct RestoreOptions {
    QStringList options;
    QStringList skipped;
    QStringList absent;
    QString error;
};
RestoreOptions restoreOptions(const profile::HistoryEntry& entry, const QString& keyFile);

// Plans a restore: every device's entry found and opened before the first
// device is contacted.
ApplyPlan planRestore(const ApplyRequest& request, const QString& keyFile,
                      QIODevice& standardInput);

// Runs a restore as apply runs; the same exit statuses.
int runRestore(const ApplyRequest& request, const QString& keyFile, QIODevice& standardInput);

} // namespace cli
