/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The icons on the window's buttons, and the style's own pictures the
// window needs before it is first drawn.

#include <QIcon>
#include <QStyle>

namespace app
{

// The style's picture `which` for a button. Without a desktop icon theme the
// toolkit's own picture files named `name` (e.g. "standardbutton-ok") are read
// directly, which is where the style's search would end anyway.
QIcon buttonIcon(const QStyle* look, QStyle::StandardPixmap which, const QString& name);

// The toolkit's own picture files named `name`, read only in the sizes the
// picture is drawn at; a null picture when the toolkit has none by that name.
QIcon toolkitIcon(const QString& name);

// Reads the picture the style draws group box frames with into the
// toolkit's picture cache, under the key the style's own load of the file
// looks for first: left to the style, the read asks every image format
// plugin about the file, loading each of them, when the window is first
// drawn. Nothing happens when the toolkit has no such picture or the cache
// holds it already.
void preloadGroupBoxFrame();

} // namespace app
