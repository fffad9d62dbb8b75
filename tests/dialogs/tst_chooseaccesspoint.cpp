// SPDX-License-Identifier: GPL-3.0-or-later
// "Choose access point" driven offscreen over the fixture list: searching,
// the detail pane, "Use", the values that do not fit, "My access point is
// not listed", and the filling and marking of the modem fields.

#include "apn_fixture.h"

#include "dialogs/AccessPointFill.h"
#include "dialogs/ChooseAccessPoint.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using namespace dialogs;

using namespace profile;
using quillon::testing::fixtureCarrierList;

namespace
{

// Built on the first call and kept until the program ends, so the index outlives each dialog that
// is handed it, and the fixture is indexed once for the whole run.
const AccessPointSearch& search()
{
    static const AccessPointSearch index(fixtureCarrierList());
    return index;
}

// Walks countries, providers and access points in list order and returns the first whose APN is
// equal, case included. A name that is not in the fixture ends the whole test program through
// qFatal, so callers need not check the result.
const AccessPoint& entry(const QString& apn)
{
    for (const Country& country : fixtureCarrierList().countries)
        for (const Provider& provider : country.providers)
            for (const AccessPoint& candidate : provider.accessPoints)
                if (candidate.apn == apn)
                    return candidate;
    qFatal("no entry %s", qPrintable(apn));
}

// Finds a control anywhere below the dialog by object name and type; both must match. A missing
// control ends the program with its name, which tells more than a crash on a null pointer in some
// later line.
template <typename T> T* child(QWidget* dialog, const char* name)
{
    auto* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QString label(QWidget* dialog, const char* name)
{
    return child<QLabel>(dialog, name)->text();
}

QTreeView* tree(QWidget* dialog)
{
    return child<QTreeView>(dialog, "AccessPointTree");
}

// The current row's first cell.
QModelIndex current(QWidget* dialog)
{
    return tree(dialog)->currentIndex().siblingAtColumn(0);
}

// An invalid row gives an empty string, since an invalid index has invalid siblings and no data.
QString text(const QModelIndex& row, int column)
{
    return row.siblingAtColumn(column).data().toString();
}

// An access point row sits under a provider under a country.
QString currentApn(QWidget* dialog)
{
    const QModelIndex row = current(dialog);
    // Two valid ancestors mean an access point row. A country row, a provider row or no current
    // row at all gives an empty string, because the parent of an invalid index is invalid too.
    return row.parent().parent().isValid() ? text(row, 0) : QString();
}

// Searches the first column from the top row down through all levels and stops at the first exact
// hit. Without a hit the list is empty and value(0) returns an invalid index, so callers check
// isValid() before they use it.
QModelIndex findApnRow(QWidget* dialog, const QString& apn)
{
    const QAbstractItemModel* model = tree(dialog)->model();
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, apn, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The dialog as the app opens it; the summary line is the caller's text.
struct DialogRig {
    explicit DialogRig(ChooseAccessPointOptions options = {})
        : dialog(search(),
                 QStringLiteral("mobile-broadband-provider-info 1: 4 countries, 7 providers"),
                 std::move(options))
    {
        // Shown at once because the tests send keys and clicks to the controls and later tell a
        // closed dialog from an open one by isVisible().
        dialog.show();
    }
    void type(const QString& text)
    {
        QLineEdit* box = child<QLineEdit>(&dialog, "SearchEdit");
        // Each call starts a new query; without this the text would be added to the one before.
        box->clear();
        // QTest types only ASCII keys; other text arrives as a paste would.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            QTest::keyClicks(box, text);
        else
            box->insert(text);
    }
    QPushButton* use() { return child<QPushButton>(&dialog, "UseButton"); }
    ChooseAccessPoint dialog;
};

// Four edits that belong to no dialog. edits() hands out their addresses, so the result must not
// outlive this object.
struct Fields {
    QLineEdit apn, userName, password, dialNumber;
    ModemFieldEdits edits() { return {&apn, &userName, &password, &dialNumber}; }
};

} // namespace

// Each test builds its own DialogRig or Fields, so no query, selection or mark carries over to the
// next; what the tests share is the search index and the fixture behind it. The slots ending in
// _data fill the table for the slot of the same name, which then runs once per row.
class TestChooseAccessPoint : public QObject
{
    Q_OBJECT

  private slots:
    void searchSelectsTheFirstHitAndShowsItsDetails();
    void otherAccessPointsOnlyOnRequest();
    void preferredCountryComesFirstAndOpen();
    void useChoosesTheSelectedRow();
    void valuesThatDoNotFitAreNeverChosen_data();
    void valuesThatDoNotFitAreNeverChosen();
    void notListedClosesWithoutChoice();
    void fillsAndMarksTheFields_data();
    void fillsAndMarksTheFields();
    void markLastsUntilTheUserEdits();
    void downGoesFromTheSearchIntoTheResults();
};

void TestChooseAccessPoint::searchSelectsTheFirstHitAndShowsItsDetails()
{
    DialogRig rig;
    QCOMPARE(rig.dialog.windowTitle(), QStringLiteral("Choose access point"));
    QCOMPARE(label(&rig.dialog, "SummaryLine"),
             QStringLiteral("mobile-broadband-provider-info 1: 4 countries, 7 providers"));

    // Mixed case on purpose: the query has to find "Telekom" and "internet.telekom" whatever its
    // capitals.
    rig.type(QStringLiteral("TELEkom"));
    QCOMPARE(currentApn(&rig.dialog), QStringLiteral("internet.telekom"));
    const QModelIndex row = current(&rig.dialog);
    // Column 3 is skipped here because it is hidden until other access points are asked for.
    QCOMPARE(text(row, 1), QStringLiteral("Telekom Internet"));
    QCOMPARE(text(row, 2), QStringLiteral("postpaid"));
    QCOMPARE(text(row, 4), QStringLiteral("user name and password"));
    QCOMPARE(text(row.parent(), 0), QStringLiteral("Telekom"));
    QCOMPARE(text(row.parent().parent(), 0), QStringLiteral("Germany"));

    QCOMPARE(label(&rig.dialog, "DetailApn"), QStringLiteral("internet.telekom"));
    QCOMPARE(label(&rig.dialog, "DetailUserName"), QStringLiteral("telekom"));
    QCOMPARE(label(&rig.dialog, "DetailPassword"), QStringLiteral("tm"));
    QCOMPARE(label(&rig.dialog, "DetailAuthentication"), QStringLiteral("CHAP"));
    QCOMPARE(label(&rig.dialog, "DetailDns"), QStringLiteral("10.74.210.210, 10.74.210.211"));
    QCOMPARE(label(&rig.dialog, "DetailNetworks"), QStringLiteral("262/01, 262/06"));
    QVERIFY(rig.use()->isEnabled());

    // Two words in another order than in the APN, and "reunion" without its accent, still lead to
    // "zeop.réunion".
    rig.type(QStringLiteral("reunion zeop"));
    QCOMPARE(currentApn(&rig.dialog), QStringLiteral("zeop.réunion"));
    // An entry without network codes says so in words instead of leaving the line blank.
    QCOMPARE(label(&rig.dialog, "DetailNetworks"), QStringLiteral("(none)"));

    // The search before this one left a row selected and details filled in. A query without hits
    // has to empty the tree and the pane and disable "Use", or the old entry could still be
    // chosen.
    rig.type(QStringLiteral("no such carrier"));
    QCOMPARE(tree(&rig.dialog)->model()->rowCount(), 0);
    QCOMPARE(label(&rig.dialog, "DetailApn"), QString());
    QVERIFY(!rig.use()->isEnabled());
}

void TestChooseAccessPoint::otherAccessPointsOnlyOnRequest()
{
    DialogRig rig;
    QTreeView* view = tree(&rig.dialog);
    rig.type(QStringLiteral("t-d1"));
    // The only hit for this query is an MMS access point, so the tree stays empty until the box
    // below is ticked.
    QCOMPARE(view->model()->rowCount(), 0);
    QVERIFY(view->isColumnHidden(3));

    // Ticking the box applies the query that is still in the search edit again and selects the
    // hit; nothing is typed a second time.
    child<QCheckBox>(&rig.dialog, "ShowOtherCheck")->click();
    QCOMPARE(currentApn(&rig.dialog), QStringLiteral("mms.t-d1.de"));
    QVERIFY(!view->isColumnHidden(3));
    QCOMPARE(text(current(&rig.dialog), 3), QStringLiteral("mms"));
    QCOMPARE(text(current(&rig.dialog), 4), QStringLiteral("none"));
}

void TestChooseAccessPoint::preferredCountryComesFirstAndOpen()
{
    // The first list holds the preferred countries as lower-case codes; the empty second part
    // leaves the field limits at their defaults.
    DialogRig rig({{QStringLiteral("us"), QStringLiteral("re")}, {}});
    QTreeView* view = tree(&rig.dialog);
    QStringList countries;
    for (int i = 0; i < view->model()->rowCount(); ++i) {
        const QModelIndex country = view->model()->index(i, 0);
        // The "+" puts the expanded state into the same string as the name, so one comparison
        // checks order and state together.
        countries << text(country, 0) +
                         (view->isExpanded(country) ? QStringLiteral("+") : QString());
    }
    // The preferred countries keep the order they were given in, "us" before "re", although
    // Réunion sorts before United States. The others follow by name and stay collapsed.
    QCOMPARE(countries, QStringList({"United States+", "Réunion+", "Austria", "Germany"}));
    // Nothing has been typed, yet an access point row is already current.
    QCOMPARE(currentApn(&rig.dialog), QStringLiteral("broadband"));
}

void TestChooseAccessPoint::useChoosesTheSelectedRow()
{
    DialogRig rig;
    rig.type(QStringLiteral("telekom"));
    // The search selects "internet.telekom" by itself. Moving to another hit makes the test fail
    // if "Use" took the first hit instead of the current row.
    const QModelIndex row = findApnRow(&rig.dialog, QStringLiteral("internet.t-mobile"));
    QVERIFY(row.isValid());
    tree(&rig.dialog)->setCurrentIndex(row);
    QCOMPARE(label(&rig.dialog, "DetailUserName"), QStringLiteral("t-mobile"));

    QTest::mouseClick(rig.use(), Qt::LeftButton);
    QCOMPARE(rig.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(rig.dialog.outcome(), ChooseAccessPoint::Outcome::Chosen);
    QVERIFY(rig.dialog.chosen());
    QCOMPARE(rig.dialog.chosen()->apn, QStringLiteral("internet.t-mobile"));
    // The choice carries the country's code, not the name "Germany" that the tree shows.
    QCOMPARE(rig.dialog.chosenCountry(), QStringLiteral("de"));
}

// Each row aims at one reason for refusal and gives the message word for word. The query is a
// whole APN, since the test also compares it with the selected row.
void TestChooseAccessPoint::valuesThatDoNotFitAreNeverChosen_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("apnLimit");
    QTest::addColumn<int>("passwordLimit");
    QTest::addColumn<QString>("problem");

    // "internet.telekom" is 8 + 1 + 7 = 16 characters, six more than the limit of 10.
    QTest::newRow("APN longer than its field")
        << "internet.telekom" << 10 << 0 << "APN has 16 characters; the field takes 10";
    QTest::newRow("password longer than its field")
        << "orangerun" << 0 << 5 << "Password has 6 characters; the field takes 5";
    // The message names the offending character itself rather than a length.
    QTest::newRow("a character the device cannot take")
        << "zeop.réunion" << 0 << 0 << "APN holds characters the device cannot take: é";
}

void TestChooseAccessPoint::valuesThatDoNotFitAreNeverChosen()
{
    QFETCH(QString, query);
    QFETCH(int, apnLimit);
    QFETCH(int, passwordLimit);
    QFETCH(QString, problem);

    // The limits stand in the order APN, user name, password; the user name has no case of its own
    // here and gets 0.
    DialogRig rig({{}, {apnLimit, 0, passwordLimit}});
    rig.type(query);
    QCOMPARE(currentApn(&rig.dialog), query);
    const QString tip = current(&rig.dialog).data(Qt::ToolTipRole).toString();
    // The tooltip may hold more than this one problem, so it is searched rather than compared; on
    // failure its full text is printed.
    QVERIFY2(tip.contains(problem), qPrintable(tip));
    QVERIFY(!current(&rig.dialog).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(label(&rig.dialog, "FitProblems").contains(problem));
    // The row can be selected and read, with tooltip, icon and detail pane giving the reason; only
    // taking it is refused.
    QVERIFY(!rig.use()->isEnabled());

    // Neither Enter nor a double click gets round the refusal.
    QTest::keyClick(child<QLineEdit>(&rig.dialog, "SearchEdit"), Qt::Key_Return);
    // Emitted directly, as the view does on a double click, so the test needs no mouse position
    // inside the row.
    emit tree(&rig.dialog)->activated(current(&rig.dialog));
    QVERIFY(rig.dialog.isVisible());
    QVERIFY(!rig.dialog.chosen());
}

void TestChooseAccessPoint::notListedClosesWithoutChoice()
{
    DialogRig rig;
    // The search selects a row first, so the empty choice at the end shows that the button ignores
    // the selection, not that there was none.
    rig.type(QStringLiteral("telekom"));
    QTest::mouseClick(child<QPushButton>(&rig.dialog, "NotListedButton"), Qt::LeftButton);
    QVERIFY(!rig.dialog.isVisible());
    // The outcome tells the caller that the user's access point is missing from the list, as
    // opposed to one having been chosen.
    QCOMPARE(rig.dialog.outcome(), ChooseAccessPoint::Outcome::NotListed);
    QVERIFY(!rig.dialog.chosen());
}

void TestChooseAccessPoint::fillsAndMarksTheFields_data()
{
    QTest::addColumn<QString>("apn");
    QTest::addColumn<QStringList>("before"); // apn, user, password, dial number
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("marked"); // one letter per field: a u p d

    // With all four edits empty each one changes, the dial number included, so all four letters
    // are expected.
    QTest::newRow("empty page: the dial number too")
        << "internet.telekom" << QStringList{"", "", "", ""}
        << QStringList{"internet.telekom", "telekom", "tm", "*99#"} << "aupd";
    // Three blanks do not count as a typed number: they are replaced by "*99#" and the field is
    // marked.
    QTest::newRow("blank dial number counts as empty")
        << "A1.net" << QStringList{"old", "x", "y", "   "}
        << QStringList{"A1.net", "ppp@a1plus.at", "ppp", "*99#"} << "aupd";
    // Unlike the other fields, a dial number that is already there is kept, so "d" is missing from
    // the marks.
    QTest::newRow("a typed dial number stays")
        << "A1.net" << QStringList{"", "", "", "*99***1#"}
        << QStringList{"A1.net", "ppp@a1plus.at", "ppp", "*99***1#"} << "aup";
    // This entry has no user name or password. The old ones are cleared, or they would stay beside
    // an APN they do not belong to, and a cleared field counts as changed and is marked.
    QTest::newRow("no login clears an old one")
        << "web.vodafone.de" << QStringList{"internet", "old-user", "old-password", "*99#"}
        << QStringList{"web.vodafone.de", "", "", "*99#"} << "aup";
    // Only the password differs, "other" against "tm", so "p" is the single mark.
    QTest::newRow("values already there are not marked")
        << "internet.t-mobile" << QStringList{"internet.t-mobile", "t-mobile", "other", "*99#"}
        << QStringList{"internet.t-mobile", "t-mobile", "tm", "*99#"} << "p";
}

void TestChooseAccessPoint::fillsAndMarksTheFields()
{
    QFETCH(QString, apn);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, marked);

    Fields fields;
    // Same order as the lists in the table and as the letters in "aupd"; the index i ties the
    // three together.
    const QList<QLineEdit*> edits{&fields.apn, &fields.userName, &fields.password,
                                  &fields.dialNumber};
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(before[i]);

    const QList<QLineEdit*> changed = fillModemFields(fields.edits(), entry(apn));

    QStringList texts;
    QString marks;
    for (int i = 0; i < edits.size(); ++i) {
        texts << edits[i]->text();
        if (isFilledFromCarrierList(edits[i])) {
            marks += QStringLiteral("aupd")[i];
            QVERIFY(changed.contains(edits[i]));
            // Compared with a newly made edit, which still has the default background.
            QVERIFY(edits[i]->palette().color(QPalette::Base) !=
                    QLineEdit().palette().color(QPalette::Base));
        }
    }
    QCOMPARE(texts, after);
    QCOMPARE(marks, marked);
    // The loop showed that each marked edit is in the returned list. Equal sizes then rule out an
    // edit that is returned without being marked.
    QCOMPARE(changed.size(), marked.size());
}

void TestChooseAccessPoint::markLastsUntilTheUserEdits()
{
    Fields fields;
    // Read before the first fill, while the edit still has its own background, to compare with
    // after the mark has gone.
    const QColor plain = fields.apn.palette().color(QPalette::Base);
    fillModemFields(fields.edits(), entry(QStringLiteral("internet.telekom")));
    QVERIFY(isFilledFromCarrierList(&fields.apn));

    // Text set by the program (a restore, a second fill) keeps the mark ...
    fields.apn.setText(QStringLiteral("internet.telekom"));
    QVERIFY(isFilledFromCarrierList(&fields.apn));
    // ... the user's own edit ends it, field by field.
    QTest::keyClick(&fields.apn, Qt::Key_Backspace);
    QVERIFY(!isFilledFromCarrierList(&fields.apn));
    // The background returns to exactly what it was, not to some other unmarked colour.
    QCOMPARE(fields.apn.palette().color(QPalette::Base), plain);
    QVERIFY(isFilledFromCarrierList(&fields.userName));

    // A later fill marks the field again.
    fillModemFields(fields.edits(), entry(QStringLiteral("A1.net")));
    // The backspace had left "internet.teleko", so the fill with "A1.net" changes the text and
    // brings the mark back.
    QVERIFY(isFilledFromCarrierList(&fields.apn));
}

// Type, Down, Enter: the keyboard's way from a search to a choice.
void TestChooseAccessPoint::downGoesFromTheSearchIntoTheResults()
{
    DialogRig rig;
    rig.dialog.activateWindow();
    // Focus widgets exist only in an active window, so the focus check below would fail without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&rig.dialog));
    auto* box = child<QLineEdit>(&rig.dialog, "SearchEdit");
    // From here on this local hides the helper function tree() of the same name.
    auto* tree = child<QTreeView>(&rig.dialog, "AccessPointTree");
    box->setFocus();
    rig.type(QStringLiteral("telekom"));
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
    // Down only moves the focus into the tree. The selection stays on the first hit instead of
    // stepping to the second.
    QCOMPARE(currentApn(&rig.dialog), QStringLiteral("internet.telekom"));
    // The key must not disturb the query either.
    QCOMPARE(box->text(), QStringLiteral("telekom"));
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(rig.dialog.outcome(), ChooseAccessPoint::Outcome::Chosen);
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChooseAccessPoint)
#include "tst_chooseaccesspoint.moc"
