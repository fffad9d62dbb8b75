// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of bench/startup: the least a Qt Widgets program does to put
// a window on the screen, at the size of the program's main window.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(548, 451);
    window.show();
    return QApplication::exec();
}
