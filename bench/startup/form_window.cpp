// SPDX-License-Identifier: GPL-3.0-or-later
// The third reference of bench/startup: the program's own form and nothing
// else. The window's controls are built from its form files in its face and
// size, the group box picture is read the way the program reads it, and the
// tab the program hides is hidden; no settings, no device link, no button
// pictures, no handlers. What the program costs beyond this window is its own
// code; what this window costs beyond the label window is its controls.

#include "app/ButtonIcons.h"
#include "app/WindowFont.h"
#include "ui_ConnectPage.h"
#include "ui_LinksetMain.h"
#include "ui_ModemPage.h"

#include <QApplication>
#include <QWidget>

using namespace app;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFont(windowFont());
    Ui::LinksetMain form;
    Ui::ModemPage modemForm;
    Ui::ConnectPage connectForm;
    // The pages as the program makes them: without a parent, then put in
    // their tabs; the wireless page stays empty until it is first shown.
    auto* modemPage = new QWidget;
    auto* connectPage = new QWidget;
    auto* wirelessPage = new QWidget;
    buildInFace(window.font(), [&] {
        form.setupUi(&window);
        connectForm.setupUi(connectPage);
        modemForm.setupUi(modemPage);
        form.PageControl1->addTab(modemPage, QStringLiteral("Modem Config"));
        form.PageControl1->addTab(connectPage, QStringLiteral("connect config"));
        form.PageControl1->addTab(wirelessPage, QStringLiteral("WirfiOptions"));
        form.PageControl1->setCurrentIndex(0);
    });
    preloadGroupBoxFrame();
    form.PageControl1->setTabVisible(form.PageControl1->indexOf(wirelessPage), false);
    window.setWindowTitle(QStringLiteral("Form"));
    window.resize(WindowSize);
    window.show();
    return QApplication::exec();
}
