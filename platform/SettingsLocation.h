/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Where the settings files (options.ini, IPconfig.ini) live. A copy unpacked
// anywhere keeps them beside its executable, so it can be carried around with
// its settings; an installed package cannot write beside /usr/bin, so it keeps
// them in the user's configuration directory instead. Which of the two applies
// is fixed when the program is built (QUILLON_SETTINGS_IN_USER_CONFIG).

#include <QString>

namespace platform
{

// The rule itself, free of the environment so both cases can be checked in
// one build. configHome is the user's configuration directory
// ($XDG_CONFIG_HOME or ~/.config); when it is unknown a packaged build falls
// back to the executable's directory rather than to a path relative to "/".
QString settingsDirectoryFor(bool packaged, const QString& exeDir, const QString& configHome);

// True when this build keeps its settings in the user's configuration directory.
bool settingsInUserConfig();

// The directory for this build: settingsDirectory(settingsInUserConfig()).
QString settingsDirectory();

// The directory under either rule, for the environment this program runs in.
// Under the packaged rule the directory is created with mode 0700 when
// missing (the files hold the protected modem password); an existing
// directory is left as the user set it up.
QString settingsDirectory(bool packaged);

// Where the history of applied changes lives: beside the settings for a copy
// run from its own folder, $XDG_STATE_HOME/quillon/history (or
// ~/.local/state/quillon/history) for an installed package. The history is
// state the program makes, not settings the user chose, hence its own place.
QString historyDirectoryFor(bool packaged, const QString& exeDir, const QString& stateHome);

// The history directory for this build and environment (not created here:
// the writer creates it, private, when it first records an entry). An
// absolute path in QUILLON_HISTORY_DIR takes its place, so a rehearsal or a
// test keeps its history apart from the user's.
QString historyDirectory();

// The highest folder that is the history's own and must be the user's alone
// with every folder below it: the program's state folder
// ($XDG_STATE_HOME/quillon) for an installed package, the history directory
// itself otherwise.
QString historyTrustedFrom();

} // namespace platform
