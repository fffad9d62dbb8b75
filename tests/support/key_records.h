/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The per-key records of the wireless keys (type, text, mode), set and read
// as one packed text "type,text,mode", e.g. "0,abc,1".

#include "app/WepKeyRecords.h"

#include <QString>

inline void setRecords(app::WepKeyRecords& records, int key, const QString& packed)
{
    app::WepKeyRecord& r = records[key - 1];
    r.type = packed.section(QLatin1Char(','), 0, 0);
    r.text = packed.section(QLatin1Char(','), 1, 1);
    r.mode = packed.section(QLatin1Char(','), 2, 2).toInt();
}

inline QString recordsText(const app::WepKeyRecords& records, int key)
{
    const app::WepKeyRecord& r = records[key - 1];
    return r.type + QLatin1Char(',') + r.text + QLatin1Char(',') + QString::number(r.mode);
}
