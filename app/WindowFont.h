/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The main window's font and size, shared by the window and by the
// reference window of bench/startup that is built from the same form.

#include <QApplication>
#include <QFont>
#include <QSize>
#include <utility>

namespace app
{

inline constexpr QSize WindowSize{548, 451};

// The window's font family: rarely installed on Linux, so the CJK faces that look
// closest are named in its place and the Chinese captions render in a
// matching style.
QFont windowFont();

// Runs `build` while the application's face is `face`. A form's pages are made
// without a parent and put in their tab afterwards; made in the application's
// face they would lay their text out once in it and again in the window's.
template <typename Build> void buildInFace(const QFont& face, Build&& build)
{
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(face);
    std::forward<Build>(build)();
    QApplication::setFont(applicationFont);
}

} // namespace app
