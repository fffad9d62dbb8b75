#pragma once
// The pictures on the window's buttons.

#include <QIcon>
#include <QStyle>

// The style's picture `which` for a button. Without a desktop icon theme the
// toolkit's own picture files named `name` (e.g. "standardbutton-ok") are read
// directly, which is where the style's search would end anyway.
QIcon buttonPicture(const QStyle* look, QStyle::StandardPixmap which, const QString& name);
