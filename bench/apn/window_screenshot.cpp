// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the README's pictures of the window's two pages as a fresh start
// shows them (docs/modem-config.png, docs/connect-config.png):
//
//   xvfb-run build/bin/window_screenshot docs/modem-config.png docs/connect-config.png
//
// and, in another language, the same with QUILLON_LANGUAGE=de (or zh_CN) in
// front, as the program itself would follow it.
//
// The settings live in a directory of its own, so the pictures show the
// designed values whatever the build's own settings hold.

#include "app/LinksetMain.h"

#include "platform/Language.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace app;

namespace
{

bool drawPage(TLinkset& window, QTabWidget& pages, const char* pageName, const char* file)
{
    pages.setCurrentWidget(window.findChild<QWidget*>(QString::fromLatin1(pageName)));
    QTest::qWait(200);
    if (window.grab().save(QString::fromLocal8Bit(file)))
        return true;
    std::fprintf(stderr, "cannot write %s\n", file);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODEM.png CONNECT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    platform::installTranslations(platform::languageOverride(QString()));
    QTemporaryDir dir;
    TLinkset window(
        {dir.filePath(QStringLiteral("options.ini")), dir.filePath(QStringLiteral("secret.key"))});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    return drawPage(window, *pages, "TabSheet1", argv[1]) &&
                   drawPage(window, *pages, "TabSheet3", argv[2])
               ? 0
               : 1;
}
