// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyInput.h"

#include <QKeyEvent>

namespace app
{

// Tests the excluded keys first, then Ctrl with a letter, and falls back to the event's own text.
std::optional<QChar> typedCharacter(const QKeyEvent& event)
{
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return std::nullopt;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl+C gives 3. Ctrl with Alt is left out because AltGr can arrive that way.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    return text.front();
}

} // namespace app
