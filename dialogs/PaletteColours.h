/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The colours the program adds to the desktop's, taken from the palette so
// they follow a light or a dark theme, and each kept readable: a contrast of
// at least 4.5:1 between text and its background (WCAG 2.1, level AA).

#include <QColor>
#include <QPalette>

namespace dialogs
{

inline constexpr double ReadableContrast = 4.5;

// WCAG 2.1 contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& one, const QColor& other);

// The "filled for you" background: Base with a share of Highlight, as much
// as keeps both Text and ButtonText readable on it.
QColor filledTint(const QPalette& palette);

// Text that warns: a red drawn towards WindowText just as far as it takes to
// be readable on Window.
QColor warningText(const QPalette& palette);

} // namespace dialogs
