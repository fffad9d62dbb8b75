// SPDX-License-Identifier: GPL-3.0-or-later
// The third reference of bench/startup: the program's own form and nothing
// else. The window's controls are built from its form file in its face and
// size, the group box picture is read the way the program reads it, and the
// tab the program hides is hidden; no settings, no device link, no button
// pictures, no handlers. What the program costs beyond this window is its own
// code; what this window costs beyond the label window is its controls.

#include "app/ButtonPicture.h"
#include "app/WindowFace.h"
#include "ui_LinksetMain.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFont(windowFace());
    Ui::LinksetMain form;
    buildInFace(window.font(), [&] { form.setupUi(&window); });
    preloadGroupBoxFrame();
    form.PageControl1->setTabVisible(form.PageControl1->indexOf(form.TabSheet2), false);
    window.setWindowTitle(QStringLiteral("Form"));
    window.resize(WindowSize);
    window.show();
    return QApplication::exec();
}
