// SPDX-License-Identifier: GPL-3.0-or-later
// The page whose tab is hidden is never offered: no key, wheel, click or
// accessibility action of the tab widget makes it the current page, and a
// step that would land on it goes on to the next shown page.

#include "DeviceRig.h"

#include "app/PageGuard.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

using namespace app;

namespace
{

enum class Way { Key, Wheel, Accessibility, Jump };

} // namespace

Q_DECLARE_METATYPE(Way)

class HiddenPageTest : public QObject
{
    Q_OBJECT

  private slots:
    void neverShown_data();
    void neverShown();
    void stepsSkipHiddenPages_data();
    void stepsSkipHiddenPages();
};

void HiddenPageTest::neverShown_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("focusOnField");
    QTest::addColumn<int>("expected");

    const int ctrl = int(Qt::ControlModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Tab from connect config, focus in a field")
        << 1 << Way::Key << int(Qt::Key_Tab) << ctrl << true << 0;
    QTest::newRow("Ctrl+Tab from connect config, focus on the tabs")
        << 1 << Way::Key << int(Qt::Key_Tab) << ctrl << false << 0;
    QTest::newRow("Ctrl+Shift+Tab from Modem Config")
        << 0 << Way::Key << int(Qt::Key_Backtab) << ctrlShift << true << 1;
    // The toolkit's tab widget does not wrap these, so they stay put.
    QTest::newRow("Ctrl+PgDown from connect config")
        << 1 << Way::Key << int(Qt::Key_PageDown) << ctrl << true << 1;
    QTest::newRow("Ctrl+PgUp from Modem Config")
        << 0 << Way::Key << int(Qt::Key_PageUp) << ctrl << true << 0;
    QTest::newRow("Right on the tabs from connect config")
        << 1 << Way::Key << int(Qt::Key_Right) << 0 << false << 0;
    QTest::newRow("End on the tabs") << 0 << Way::Key << int(Qt::Key_End) << 0 << false << 0;
    QTest::newRow("wheel over the tabs from connect config")
        << 1 << Way::Wheel << 0 << 0 << false << 0;
    // From the first page, the hidden last one is a step back: on to the
    // shown page before it.
    QTest::newRow("accessibility press on the hidden tab")
        << 0 << Way::Accessibility << 0 << 0 << false << 1;
    QTest::newRow("a jump from code") << 0 << Way::Jump << 0 << 0 << false << 1;
}

void HiddenPageTest::neverShown()
{
    QFETCH(int, from);
    QFETCH(Way, way);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, focusOnField);
    QFETCH(int, expected);

    WindowFixture fixture;
    TLinkset& window = openActiveWindow(fixture);
    auto* pages = fixture.control<QTabWidget>("PageControl1");
    QWidget* hidden = fixture.control("TabSheet2");
    const int hiddenIndex = pages->indexOf(hidden);
    QVERIFY(!pages->isTabVisible(hiddenIndex));
    pages->setCurrentIndex(from);
    QTabBar* tabs = pages->tabBar();
    QWidget* focus = tabs;
    if (focusOnField)
        focus = fixture.control(from == 0 ? "APNEdit" : "EDTPort");
    focus->setFocus(Qt::OtherFocusReason);

    QList<int> shown;
    connect(pages, &QTabWidget::currentChanged, [&](int index) { shown << index; });
    switch (way) {
    case Way::Key:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focus,
                        Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        break;
    case Way::Wheel: {
        // Down a notch: towards the later tabs.
        const QPointF at = tabs->tabRect(from).center();
        QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tabs, &wheel);
        break;
    }
    case Way::Accessibility: {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs);
        QVERIFY(bar);
        QAccessibleInterface* tab = bar->child(hiddenIndex);
        QVERIFY(tab);
        QAccessibleActionInterface* actions = tab->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::pressAction());
        break;
    }
    case Way::Jump:
        pages->setCurrentWidget(hidden);
        break;
    }

    QCOMPARE(pages->currentIndex(), expected);
    QVERIFY(pages->isTabVisible(pages->currentIndex()));
    QCOMPARE(tabs->currentIndex(), expected);
    QVERIFY(!hidden->isVisible());
    QVERIFY(!pages->isTabVisible(hiddenIndex));
    QVERIFY(window.isVisible());
}

// The same rule without a window: a step by one page either way goes on
// past hidden pages; a jump to one stays where it was.
void HiddenPageTest::stepsSkipHiddenPages_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<bool>>("shown");
    QTest::addColumn<int>("expected");

    QTest::newRow("forward, wraps") << 1 << 2 << QList<bool>{true, true, false} << 0;
    QTest::newRow("backward, wraps") << 0 << 2 << QList<bool>{true, true, false} << 1;
    QTest::newRow("forward past two hidden")
        << 0 << 1 << QList<bool>{true, false, false, true} << 3;
    QTest::newRow("a jump stays") << 0 << 2 << QList<bool>{true, true, false, true} << 0;
    QTest::newRow("nothing else shown") << 0 << 1 << QList<bool>{true, false} << 0;
}

void HiddenPageTest::stepsSkipHiddenPages()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<bool>, shown);
    QFETCH(int, expected);
    QCOMPARE(shownPageFor(from, to, int(shown.size()), [&](int i) { return shown.at(i); }),
             expected);
}

QTEST_MAIN(HiddenPageTest)
#include "tst_hidden_page.moc"
