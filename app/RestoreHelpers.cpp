// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RestoreHelpers.h"

#include "platform/IntConversion.h"

#include <QComboBox>

namespace app
{

namespace
{

// The index arrives as a 64-bit value so that an offset applied to a stored
// extreme cannot wrap.
void selectIndex(QComboBox* box, qint64 index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? static_cast<int>(index) : -1);
}

} // namespace

QString orDefault(const QString& value, const QString& fallback)
{
    return value.isEmpty() ? fallback : value;
}

void restoreIndex(QComboBox* box, const QString& stored, qint64 offset)
{
    if (!stored.isEmpty())
        selectIndex(box, qint64{platform::toInt(stored)} + offset);
}

} // namespace app
