/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the device can take as an option's value, judged before any link is
// opened: one rule for the window's "&Set", quillon-cli and (through it) the
// Ansible modules, so a value that could not come back whole, or that the
// device would cut at a control byte, never reaches a device.
//
// Lengths count the bytes that go on the wire (the UTF-8 form of the text);
// for ASCII text that is the number of characters.

#include "platform/ProtocolLimits.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace profile
{

using platform::MaxOptionMessageBytes;
// Whether a hidden option goes out scrambled is known only once the device is
// asked, so the tighter limit holds for every hidden option.
using platform::MaxScrambledOptionText;

// The longest value, in bytes, that an option of this key can carry both
// ways: the write can send it and a read can bring it back.
int longestOptionValue(const QString& key);

// Why the device could not take `value` under `key`, as the user is told:
// "APN: control character at position 6" (a character below U+0020, or
// U+007F, counted from 1) or "APN: at most 1019 characters". Nothing when it
// can go as it stands. Text beyond ASCII is allowed.
std::optional<QString> optionValueProblem(const QString& key, const QString& value);

struct OptionValueProblem {
    QString key;
    QString message; // as optionValueProblem() gives it
};

// The first problem of an option list ("Key=Value" entries, split at the
// first "="), in list order; nothing when every value can go.
std::optional<OptionValueProblem> optionListProblem(const QStringList& options);

} // namespace profile
