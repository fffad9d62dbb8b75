// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog and message box as assistive technology meets it: each control
// named by the text it shows, each field named; and "About Quillon" telling
// what it promises.

#include "IpConfigTestDirectory.h"
#include "accessibility_check.h"
#include "apn_fixture.h"

#include "dialogs/AboutQuillon.h"
#include "dialogs/ChooseAccessPoint.h"
#include "dialogs/CompareWithDevice.h"
#include "dialogs/IPConfig.h"
#include "platform/MessageBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>
#include <functional>
#include <memory>

using namespace dialogs;
using namespace profile;

namespace
{

using DialogMaker = std::function<std::unique_ptr<QWidget>()>;

// A comparison with every part the dialog can show: each state, a lost link
// and fields that "Use device values" leaves alone.
std::unique_ptr<QWidget> compareDialog()
{
    // One row for each state, and the numbers agree with them: four reads, three answered, and the
    // unreadable row is the one left without an answer. The kept fields are the two rows whose
    // states give no device value to take.
    CompareDialogContent content;
    content.rows = {{"APN", "internet", "web", CompareState::Differs, 2000},
                    {"ModemPassword", HiddenValueText, HiddenValueText, CompareState::Same, 2000},
                    {"Auth_URL", NoValueText, "", CompareState::NotOnDevice, 2000},
                    {"ASTimeOut", NoValueText, "10", CompareState::Unreadable, -1}};
    content.reads = 4;
    content.linkLost = true;
    content.answered = 3;
    content.kept = {{"Auth_URL", KeptReason::NotOnDevice}, {"ASTimeOut", KeptReason::Unreadable}};
    content.anyValueRead = true;
    return std::make_unique<CompareWithDeviceDialog>(content);
}

std::unique_ptr<QWidget> accessPointDialog()
{
    // Static because the dialog is returned to the caller and must still find the search index
    // alive after this function has ended.
    static const profile::AccessPointSearch search(quillon::testing::fixtureCarrierList());
    ChooseAccessPointOptions options;
    options.limits = {64, 64, 64};
    auto dialog = std::make_unique<ChooseAccessPoint>(
        search, QStringLiteral("Carrier list of 1 May"), options);
    // The detail pane filled as well.
    dialog->findChild<QLineEdit*>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("inter"));
    return dialog;
}

// Call this while an IpConfigTestDirectory exists, so that the dialog meets the temporary folder
// and not the user's own settings.
std::unique_ptr<QWidget> ipConfigDialog()
{
    return std::make_unique<TIPconfigFrm>();
}

std::unique_ptr<QWidget> aboutDialog()
{
    return std::make_unique<AboutQuillon>(
        AboutFacts{QStringLiteral("/home/tech/.config/quillon"),
                   QStringLiteral("/home/tech/.local/state/quillon/history")});
}

// Returns a maker, not a box. The message is captured by value because the argument is a temporary
// that is gone long before the test runs the maker.
DialogMaker messageBox(const platform::Message& message)
{
    return [message] { return std::unique_ptr<QWidget>(platform::makeMessageBox(message)); };
}

} // namespace

// Lets the maker travel through a test data column, which stores its values as Qt meta types. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DialogMaker)

class DialogsAccessibilityTest : public QObject
{
    Q_OBJECT

  private slots:
    void namesFollowWhatIsShown_data();
    void namesFollowWhatIsShown();
    void aboutTellsWhereThingsAre();
};

void DialogsAccessibilityTest::namesFollowWhatIsShown_data()
{
    // The table holds makers instead of widgets, so each dialog is built inside its own test run,
    // after the temporary folder is in place, and is freed there.
    QTest::addColumn<DialogMaker>("make");
    // The explicit conversion is needed: a value streamed into a row must have exactly the
    // column's type, and a bare function name would arrive as a function pointer.
    QTest::newRow("Compare with device") << DialogMaker(compareDialog);
    QTest::newRow("Choose access point") << DialogMaker(accessPointDialog);
    QTest::newRow("IP dialog") << DialogMaker(ipConfigDialog);
    QTest::newRow("About Quillon") << DialogMaker(aboutDialog);
    QTest::newRow("information message")
        << messageBox(platform::informationMessage(QStringLiteral("Set successfully!")));
    QTest::newRow("plain message")
        << messageBox(platform::plainMessage(QStringLiteral("connect fail,pls Reconfig")));
    // The text holds an "&", which Qt controls may read as a shortcut mark, and the caption is not
    // ASCII; the names still have to follow what is shown.
    QTest::newRow("warning box") << messageBox(
        platform::warningMessage(QStringLiteral("提示"), QStringLiteral("Ip is error & more")));
    QTest::newRow("error report") << messageBox(
        platform::errorMessage(QStringLiteral("'x' is not a valid integer value")));
}

void DialogsAccessibilityTest::namesFollowWhatIsShown()
{
    QFETCH(DialogMaker, make);
    // Declared before the dialog, so it is destroyed after it and the folder stays redirected for
    // the dialog's whole life.
    IpConfigTestDirectory ipConfig;
    const std::unique_ptr<QWidget> dialog = make();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QUILLON_VERIFY_LABEL_IN_NAME(dialog.get());
}

void DialogsAccessibilityTest::aboutTellsWhereThingsAre()
{
    // A folder name that looks like markup: shown as rich text, the tags would vanish and the path
    // would be wrong.
    const QString settings = QStringLiteral("/srv/tech <b>one</b>/quillon");
    const QString history = QStringLiteral("/srv/tech/state/quillon/history");
    AboutQuillon about({settings, history});
    QCOMPARE(about.windowTitle(), QStringLiteral("About Quillon"));

    QStringList shown;
    for (const QLabel* label : about.findChildren<QLabel*>())
        shown << label->text();
    const QString all = shown.join(u'\n');
    // The version macro has to be a string literal, since it is joined to the text at compile
    // time.
    QVERIFY2(all.contains(QStringLiteral("Quillon " QUILLON_EXPECTED_VERSION)), qPrintable(all));
    // The comma in "man quillon," matters: without it, "man quillon-cli" alone would satisfy the
    // check.
    for (const char* expected :
         {"GPL-3.0-or-later", "LGPL-2.1-or-later", "libcommpro", "man quillon,", "man quillon-cli",
          "man quillon-terminal", "quillon-terminal --listen 127.0.0.1:4370"})
        QVERIFY2(all.contains(QLatin1String(expected)), expected);
    // The paths as they are, markup characters and all.
    QVERIFY2(all.contains(settings), qPrintable(all));
    QVERIFY2(all.contains(history), qPrintable(all));
    // Plain text has to be set on the labels; in its default mode QLabel decides by itself whether
    // a text is markup.
    for (const QLabel* label : about.findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

QTEST_MAIN(DialogsAccessibilityTest)
#include "tst_dialogs_accessibility.moc"
