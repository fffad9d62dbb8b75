// SPDX-License-Identifier: GPL-3.0-or-later
// The "Choose…" button on the modem page: where it sits and when it can be
// used, what a missing or damaged carrier list does to it, and what "Use" and
// "My access point is not listed" leave on the page.

#include "window_fixture.h"

#include "app/AccessPointChooser.h"
#include "carriers/AccessPointCatalog.h"
#include "dialogs/AccessPointFill.h"
#include "dialogs/ChooseAccessPoint.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace app;
using namespace dialogs;

using profile::AccessPointCatalog;

namespace
{

// Presses the button of a real window whose carrier list is supplied by the test. openWindow keeps
// a catalogue that a test has already put into catalog_, otherwise it builds one from the fixture
// file, and registers it before the window opens. The tests then find the dialog among the
// window's children, work it with mouse and key events, and read the result back from the page's
// fields. The catalogue must outlive its registration, which cleanup sees to.
const QString Fixture = QStringLiteral(QUILLON_APN_FIXTURE);
const QString ChooseTip = QStringLiteral("Choose the carrier's access point");

ChooseAccessPoint* openDialog(TLinkset& window)
{
    const QList<ChooseAccessPoint*> dialogs = window.findChildren<ChooseAccessPoint*>();
    // A dialog that was closed can still be a child of the window until it is deleted, so only a
    // visible one counts. Null means that none is open.
    for (ChooseAccessPoint* dialog : dialogs)
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestAccessPointChooser : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();

    void buttonFollowsTheApnField();
    void unusableListDisablesTheButton_data();
    void unusableListDisablesTheButton();
    void useFillsThePageAndRemembersTheCountry();
    void notListedPutsTheFocusInTheApnField();

  private:
    TLinkset& openWindow(WindowFixture& fixture);
    std::unique_ptr<AccessPointCatalog> catalog_;
};

void TestAccessPointChooser::initTestCase()
{
    // The user's own country comes first; make it the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestAccessPointChooser::cleanup()
{
    // Runs after each test and each data row, failed ones included. The registered pointer is
    // withdrawn first, because reset() frees the object it points to.
    useAccessPointCatalog(nullptr);
    catalog_.reset();
}

TLinkset& TestAccessPointChooser::openWindow(WindowFixture& fixture)
{
    // A test that needs another list fills catalog_ before calling this, and that one is kept.
    if (!catalog_)
        catalog_ = std::make_unique<AccessPointCatalog>(Fixture, QString(), QStringLiteral("1"));
    useAccessPointCatalog(catalog_.get());
    TLinkset& window = fixture.open();
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("window not active");
    return window;
}

void TestAccessPointChooser::buttonFollowsTheApnField()
{
    WindowFixture fixture;
    TLinkset& window = openWindow(fixture);
    auto* button = fixture.control<QToolButton>(QStringLiteral("APNChooseBtn"));
    auto* apn = fixture.control<QLineEdit>(QStringLiteral("APNEdit"));

    QCOMPARE(button->text(), QStringLiteral("Choose…"));
    QCOMPARE(button->toolTip(), ChooseTip);
    QCOMPARE(button->parentWidget(), apn->parentWidget());
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    // The two positions can be compared because both widgets have the same parent, as checked
    // above. right() is the last column inside the field, so the button may not start left of it.
    QVERIFY(button->geometry().left() >= apn->geometry().right());
    // Nothing was read yet: the list is read on the first press only.
    QVERIFY(!catalog_->loaded());

    // The button has to follow the field at once: no events are processed between a change and its
    // check.
    apn->hide();
    QVERIFY(!button->isVisible());
    apn->show();
    QVERIFY(button->isVisible());
    apn->setEnabled(false);
    QVERIFY(!button->isEnabled());
    apn->setEnabled(true);
    QVERIFY(button->isEnabled());
    Q_UNUSED(window);
}

void TestAccessPointChooser::unusableListDisablesTheButton_data()
{
    QTest::addColumn<QByteArray>("contents"); // null: no file at all
    QTest::addColumn<bool>("enabledAtStart");
    QTest::addColumn<QString>("told");

    // A default-constructed QByteArray is null, which the test takes as "write no file". An empty
    // but non-null value would create an empty file.
    QTest::newRow("missing") << QByteArray() << false
                             << "install the package mobile-broadband-provider-info";
    QTest::newRow("damaged") << QByteArray(
                                    "<?xml version=\"1.0\"?>\n<serviceproviders format=\"2.0\">\n"
                                    "<country code=\"de\"></provider>\n")
                             << true << "line 3";
}

void TestAccessPointChooser::unusableListDisablesTheButton()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, enabledAtStart);
    QFETCH(QString, told);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("serviceproviders.xml"));
    // The inner scope closes the file, and so flushes it, before the catalogue is given the path.
    if (!contents.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    catalog_ = std::make_unique<AccessPointCatalog>(path, QString());
    WindowFixture fixture;
    openWindow(fixture);
    auto* button = fixture.control<QToolButton>(QStringLiteral("APNChooseBtn"));
    QCOMPARE(button->isEnabled(), enabledAtStart);

    // With a damaged file the press triggers the reading. It must yield exactly one warning and no
    // dialog; with a missing file there is nothing to press.
    if (enabledAtStart) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(fixture.presenter.messages.size(), 1);
        QCOMPARE(fixture.presenter.messages[0].kind, platform::MessageKind::Warning);
        QCOMPARE(fixture.presenter.messages[0].caption, QStringLiteral("Choose access point"));
        QVERIFY2(fixture.presenter.messages[0].text.contains(told),
                 qPrintable(fixture.presenter.messages[0].text));
        QVERIFY(!openDialog(*fixture.window));
    }
    // Both rows end alike: the button is disabled and its tooltip carries the reason and the
    // package name.
    QVERIFY(!button->isEnabled());
    QVERIFY2(button->toolTip().contains(told), qPrintable(button->toolTip()));
    QVERIFY(button->toolTip().contains(QStringLiteral("mobile-broadband-provider-info")));
}

void TestAccessPointChooser::useFillsThePageAndRemembersTheCountry()
{
    WindowFixture fixture;
    TLinkset& window = openWindow(fixture);
    auto* apn = fixture.control<QLineEdit>(QStringLiteral("APNEdit"));
    auto* dns = fixture.control<QLineEdit>(QStringLiteral("DNSIPEdit"));
    const QString dnsBefore = dns->text();
    // A text typed earlier, which "Use" is expected to replace with the carrier's user name.
    fixture.control<QLineEdit>(QStringLiteral("EDTUserName"))->setText(QStringLiteral("someone"));

    QTest::mouseClick(fixture.control<QToolButton>(QStringLiteral("APNChooseBtn")), Qt::LeftButton);
    // The click returns with the dialog still open, so the test can go on and operate it from
    // here.
    ChooseAccessPoint* dialog = openDialog(window);
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("SummaryLine"))
                ->text()
                .startsWith(
                    QStringLiteral("mobile-broadband-provider-info 1: 4 countries, 7 providers")));
    // No row is clicked: the search alone must leave a usable hit selected for the "Use" button.
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("SearchEdit")),
                     QStringLiteral("a1 inter"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("UseButton")), Qt::LeftButton);
    QTRY_VERIFY(!openDialog(window));

    const QStringList names{"APNEdit", "EDTUserName", "EDTpsw", "EDTNum"};
    QStringList texts;
    for (const QString& name : names) {
        auto* edit = fixture.control<QLineEdit>(name);
        texts << edit->text();
        QVERIFY2(isFilledFromCarrierList(edit), qPrintable(name));
    }
    QCOMPARE(texts, QStringList({"A1.net", "ppp@a1plus.at", "ppp", "*99#"}));
    // "Use" fills the four fields above and must leave the DNS address as it was.
    QCOMPARE(dns->text(), dnsBefore);
    QVERIFY(fixture.presenter.messages.isEmpty());
    QVERIFY(apn->isVisible());

    // The next time the user's own country comes first, then the one just used.
    QTest::mouseClick(fixture.control<QToolButton>(QStringLiteral("APNChooseBtn")), Qt::LeftButton);
    dialog = openDialog(window);
    QVERIFY(dialog);
    const QAbstractItemModel* hits =
        dialog->findChild<QTreeView*>(QStringLiteral("AccessPointTree"))->model();
    // The first row depends on the locale set in initTestCase, the second on the Austrian entry
    // taken above.
    QCOMPARE(hits->index(0, 0).data().toString(), QStringLiteral("United States"));
    QCOMPARE(hits->index(1, 0).data().toString(), QStringLiteral("Austria"));
    // Rejecting the dialog must not undo or change what the first visit filled in.
    dialog->reject();
    QTRY_VERIFY(!openDialog(window));
    QCOMPARE(apn->text(), QStringLiteral("A1.net"));
}

void TestAccessPointChooser::notListedPutsTheFocusInTheApnField()
{
    WindowFixture fixture;
    TLinkset& window = openWindow(fixture);
    auto* dial = fixture.control<QLineEdit>(QStringLiteral("EDTNum"));
    // The focus starts in another field, so finding it in APNEdit later proves that the dialog's
    // button moved it.
    dial->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dial);

    QTest::mouseClick(fixture.control<QToolButton>(QStringLiteral("APNChooseBtn")), Qt::LeftButton);
    ChooseAccessPoint* dialog = openDialog(window);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("NotListedButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(!openDialog(window));
    QTRY_COMPARE(QApplication::focusWidget(),
                 fixture.control<QLineEdit>(QStringLiteral("APNEdit")));
    QVERIFY(!isFilledFromCarrierList(fixture.control<QLineEdit>(QStringLiteral("APNEdit"))));
    // An empty text equals a null QString here, so this checks that nothing was filled in.
    QCOMPARE(dial->text(), QString());
}

QTEST_MAIN(TestAccessPointChooser)
#include "tst_access_point_chooser.moc"
