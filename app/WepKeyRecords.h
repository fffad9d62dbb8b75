/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What the wireless page remembers of each WEP key between the leaving of
// its edit and "Set".

#include <QString>
#include <array>

namespace app
{

// The type is the key type text of the format under which the key last
// passed its length rule, the text is the key edit's text when it was last
// left, and the mode is the format recorded then (4 = none recorded yet).
struct WepKeyRecord {
    QString type = QStringLiteral("0");
    QString text;
    int mode = 4;
};

// Key 1 first.
using WepKeyRecords = std::array<WepKeyRecord, 4>;

} // namespace app
