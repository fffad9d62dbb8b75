/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The command line of the history's commands: "history", and what "restore"
// and "apply" take beyond apply's own options.

#include "cli/CommandLine.h"

#include <functional>
#include <optional>

namespace cli
{

// quillon-cli history DEVICE [--device-number N] [--json]
CommandLine parseHistoryCommandLine(const QStringList& arguments);

// --history-keep N (apply and restore) and --entry N (restore only).
// Nothing when `name` is none of these; an empty text when taken; an error
// text otherwise. `value` yields the option's value.
std::optional<QString> parseHistoryOption(const QString& name,
                                          const std::function<std::optional<QString>()>& value,
                                          bool restoring, ApplyRequest& request);

// The whole restore command line once its options are read.
CommandLine checkRestoreCommandLine(const CommandLine& parsed);

} // namespace cli
