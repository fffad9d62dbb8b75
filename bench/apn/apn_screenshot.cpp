// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the README's picture of "Choose access point" (docs/choose-access-point.png):
// the dialog over the installed carrier list, opened from the modem page's
// button, after the user typed a carrier's name.
//
//   xvfb-run build/bin/apn_screenshot docs/choose-access-point.png [PAGE.png]
//
// With a second file it also draws the modem page after "Use", with the
// fields the dialog filled still marked.
//
// Works offscreen too; under Xvfb the fonts are hinted as on a desktop.

#include "app/LinksetMain.h"
#include "dialogs/ChooseAccessPoint.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>

using namespace app;
using namespace dialogs;

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIALOG.png [PAGE.png]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // A technician in Germany: the own country comes first.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QTemporaryDir dir;
    TLinkset window(
        {dir.filePath(QStringLiteral("options.ini")), dir.filePath(QStringLiteral("secret.key"))});
    window.show();
    auto* choose = window.findChild<QToolButton*>(QStringLiteral("APNChooseBtn"));
    if (!choose || !choose->isEnabled()) {
        std::fprintf(stderr, "the Choose button is not usable: %s\n",
                     choose ? qPrintable(choose->toolTip()) : "missing");
        return 1;
    }
    choose->click();
    auto* dialog = window.findChild<ChooseAccessPoint*>();
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("SearchEdit")),
                     QStringLiteral("vodafone"));
    // An entry with a login, so the detail pane has something to show.
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("AccessPointTree"));
    const QAbstractItemModel* hits = tree->model();
    for (const QModelIndex& row :
         hits->match(hits->index(0, 0), Qt::DisplayRole, QStringLiteral("event.vodafone.de"), -1,
                     Qt::MatchExactly | Qt::MatchRecursive)) {
        if (row.parent().data().toString() == QLatin1String("Vodafone")) {
            tree->setCurrentIndex(row);
            break;
        }
    }
    QTest::qWait(200);
    if (!dialog->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("UseButton")),
                          Qt::LeftButton);
        QTest::qWait(200);
        if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
