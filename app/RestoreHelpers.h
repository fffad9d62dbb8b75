/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// How the pages put a stored setting back into a control at start-up.

#include <QString>

class QComboBox;

namespace app
{

// The stored value, or the fallback when the setting is missing or empty.
QString orDefault(const QString& value, const QString& fallback);

// Selects the stored list position plus offset; a position outside the list
// means no selection. An empty stored value leaves the list alone; one that
// is no number throws the conversion error.
void restoreIndex(QComboBox* box, const QString& stored, qint64 offset = 0);

} // namespace app
