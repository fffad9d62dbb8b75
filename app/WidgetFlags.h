/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// QWidget::isEnabled() includes the parents' state; some rules read only the
// flag a widget was given itself (a group box inside a disabled page).

#include <QWidget>

namespace app
{

inline bool enabledByOwnFlag(const QWidget* widget)
{
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

} // namespace app
