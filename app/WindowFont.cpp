// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowFont.h"

namespace app
{

QFont windowFont()
{
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {QStringLiteral("AR PL UMing CN"),
                                                          QStringLiteral("Noto Serif CJK SC"),
                                                          QStringLiteral("Noto Sans CJK SC"),
                                                          QStringLiteral("WenQuanYi Micro Hei")});
    QFont face(QStringLiteral("SimSun"));
    face.setPixelSize(14);
    return face;
}

} // namespace app
