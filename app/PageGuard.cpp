// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PageGuard.h"

#include <QPointer>
#include <QTabWidget>

namespace app
{

void keepHiddenPagesAway(QTabWidget* pages)
{
    // The toolkit's tab widget steps onto hidden tabs with its keys and its
    // accessibility actions; the page it showed then has no tab selected.
    auto shownIndex = std::make_shared<int>(pages->currentIndex());
    QObject::connect(pages, &QTabWidget::currentChanged, pages, [pages, shownIndex](int index) {
        if (index < 0 || pages->isTabVisible(index)) {
            *shownIndex = index;
            return;
        }
        const int back = shownPageFor(*shownIndex, index, pages->count(),
                                      [pages](int i) { return pages->isTabVisible(i); });
        if (back >= 0 && back != index && pages->isTabVisible(back))
            pages->setCurrentIndex(back);
    });
}

} // namespace app
