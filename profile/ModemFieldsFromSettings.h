/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The modem page's values from saved settings entries (options.ini, or a
// profile in its form), as the window's start-up restore fills the page:
// the one restore both the window and the command line use.

#include "profile/ModemFields.h"

#include <QString>
#include <functional>
#include <optional>

namespace profile
{

struct ModemSettingsReader {
    // The saved value of a key; empty when there is none.
    std::function<QString(const QString& key)> read;
    // A secret's clear value; nothing when it is there but cannot be read.
    std::function<std::optional<QString>(const QString& key)> readSecret;
};

// Where a restore stopped: a stored list position that is no number.
struct ModemRestoreStop {
    QString key;
    QString message; // the conversion's own text
};

struct ModemRestore {
    ModemFields fields;            // filled up to the stop, if there is one
    bool secretUnreadable = false; // the password was there but could not be read
    std::optional<ModemRestoreStop> stop;
};

// Whether a redial value that is no number stops the restore as a list
// position does: the window's limit checks run on the restored text.
enum class RedialNumbers { Unchecked, MustBeNumbers };

// `designed` with the saved values put in, key by key in the table's
// order: a key without a saved value keeps the designed value, a list
// position outside its list selects nothing, the server's keys are read only
// with the server on, the address kind changes only for "3" or "4".
ModemRestore modemFieldsFromSettings(const ModemFields& designed, const ModemSettingsReader& reader,
                                     RedialNumbers redial = RedialNumbers::Unchecked);

// The page before any restore: the lists' designed choices, the server off,
// the server given by its address.
ModemFields designedModemFields();

} // namespace profile
