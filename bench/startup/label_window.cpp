// SPDX-License-Identifier: GPL-3.0-or-later
// The second baseline of bench/startup: a minimal window that says
// something, one line of text in a layout. Laying out text starts the font
// machinery before the window maps, which the empty window never does; any
// window with words on it pays that.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Minimal")));
    window.resize(548, 451);
    window.show();
    return QApplication::exec();
}
