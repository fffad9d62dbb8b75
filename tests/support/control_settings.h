/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Fills controls of the window by name: "Name=value" sets an edit's text,
// a list's position, or a button's checked state ("on", anything else off).

#include "window_fixture.h"

#include <QStringList>

inline void setControls(const WindowFixture& fixture, const QStringList& settings)
{
    for (const QString& setting : settings) {
        QWidget* control = fixture.control(setting.section('=', 0, 0));
        const QString value = setting.section('=', 1);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(value);
        else if (auto* list = qobject_cast<QComboBox*>(control))
            list->setCurrentIndex(value.toInt());
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setChecked(value == QLatin1String("on"));
    }
}
