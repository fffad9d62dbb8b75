/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The wireless page's rules that need no window: the WEP key formats, the
// reaction to a recorded key problem, and the option list that "Set" writes.

#include "profile/WirelessFields.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace profile
{

// The four WEP key formats, by their position in the key-format list.
inline constexpr int WepKeyFormatCount = 4;

// Length a key must reach under `format`; nullopt for no format (-1 or 4).
std::optional<int> wepKeyLength(int format);
// The key type text the device is given for a key entered under `format`:
// "0" for the hexadecimal formats, "1" for the ASCII ones.
QString wepKeyTypeText(int format);

// A problem entry "p<key>=<format>" that stops the apply: what to tell the
// user and where to take them.
struct KeyProblemReaction {
    QString message;
    int format = 0;
    int key = 1; // 1..4
};
// The reaction to one entry, or nullopt when the entry stops nothing.
std::optional<KeyProblemReaction> keyProblemReaction(const QString& entry);

// The keys whose values are secrets (the four WEP key texts and the WPA
// passphrase), as the wireless key table marks them.
const QStringList& wirelessSecretKeys();

// The option strings "Key=Value" in the order the device is to get them.
QStringList buildWirelessOptionList(const WirelessFields& fields);

} // namespace profile
