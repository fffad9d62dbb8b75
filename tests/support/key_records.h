/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The per-key records of the wireless keys (type, text, mode), set and read
// as one packed text "type,text,mode", e.g. "0,abc,1".

#include "app/LinksetMain.h"

#include <QString>
#include <array>

struct KeyRecordRefs {
    QString* type;
    QString* text;
    int* mode;
};

// The records of key 1..4.
inline KeyRecordRefs keyRecords(int key)
{
    const std::array<KeyRecordRefs, 4> all{{{&WepKeyType1, &WepKeyText1, &WepKeyMode1},
                                            {&WepKeyType2, &WepKeyText2, &WepKeyMode2},
                                            {&WepKeyType3, &WepKeyText3, &WepKeyMode3},
                                            {&WepKeyType4, &WepKeyText4, &WepKeyMode4}}};
    return all[key - 1];
}

inline void setRecords(int key, const QString& packed)
{
    const KeyRecordRefs r = keyRecords(key);
    *r.type = packed.section(QLatin1Char(','), 0, 0);
    *r.text = packed.section(QLatin1Char(','), 1, 1);
    *r.mode = packed.section(QLatin1Char(','), 2, 2).toInt();
}

inline QString recordsText(int key)
{
    const KeyRecordRefs r = keyRecords(key);
    return *r.type + QLatin1Char(',') + *r.text + QLatin1Char(',') + QString::number(*r.mode);
}

// The records as a fresh program has them: type "0", no text, no format (4).
inline void resetKeyRecords()
{
    for (int key = 1; key <= 4; ++key)
        setRecords(key, QStringLiteral("0,,4"));
}
