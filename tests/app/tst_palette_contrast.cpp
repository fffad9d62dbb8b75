// SPDX-License-Identifier: GPL-3.0-or-later
// The colours the program adds follow the desktop's palette and stay
// readable in a light and a dark one: at least 4.5:1 between every tinted
// field's text and its background, and between coloured text and the window.

#include "DeviceRig.h"
#include "apn_fixture.h"

#include "carriers/AccessPointSearch.h"
#include "dialogs/AccessPointFill.h"
#include "dialogs/ChooseAccessPoint.h"
#include "dialogs/PaletteColours.h"
#include "dialogs/SetHistory.h"
#include "history/HistoryRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyle>

using namespace app;
using namespace dialogs;
using namespace profile;

namespace
{

// setColor without a colour group sets active, inactive and disabled alike, so a field reads the
// same colours whether or not its window has focus. Roles not listed keep the default palette's
// values.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
    return dark;
}

// Sets the application's palette for one test and puts the old one back.
struct PaletteScope {
    explicit PaletteScope(const QPalette& palette) : before(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(before); }
    QPalette before;
};

// Returns an empty string when the pair is readable, so callers can collect results freely and
// strip the empty ones. Grey #777777 on white, for example, reaches about 4.48 and is reported as
// "#777777 on #ffffff is 4.48:1".
QString contrastProblem(const QString& what, const QColor& text, const QColor& background)
{
    const double ratio = contrastRatio(text, background);
    if (ratio >= ReadableContrast)
        return QString();
    return QStringLiteral("%1: %2 on %3 is %4:1")
        .arg(what, text.name(), background.name())
        .arg(ratio, 0, 'f', 2);
}

// A field's text on its background, as the style draws an edit or a list.
QStringList fieldProblems(const QWidget* field)
{
    const QPalette palette = field->palette();
    QStringList problems;
    problems << contrastProblem(field->objectName() + " text", palette.color(QPalette::Text),
                                palette.color(QPalette::Base));
    // Many styles draw a list like a button, with the button roles instead of Text on Base, so
    // both pairs have to be readable.
    if (qobject_cast<const QComboBox*>(field))
        problems << contrastProblem(field->objectName() + " button text",
                                    palette.color(QPalette::ButtonText),
                                    palette.color(QPalette::Button));
    problems.removeAll(QString());
    return problems;
}

} // namespace

class PaletteContrastTest : public QObject
{
    Q_OBJECT

  private slots:
    void ratioAsWcagDefinesIt_data();
    void ratioAsWcagDefinesIt();
    void carrierFillAndWarning_data();
    void carrierFillAndWarning();
    void historyPutBack_data();
    void historyPutBack();
};

void PaletteContrastTest::ratioAsWcagDefinesIt_data()
{
    QTest::addColumn<QColor>("one");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<double>("ratio");
    // Relative luminance runs from 0 for black to 1 for white, and the ratio is (lighter + 0.05) /
    // (darker + 0.05), which gives 1.05 / 0.05 = 21 here and 1 for equal colours.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << 1.0;
    // This grey has a luminance of about 0.181, so 1.05 / 0.231 is about 4.54, just above the 4.5
    // limit. The test allows a difference of 0.01 for such rounded values.
    QTest::newRow("AA grey on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void PaletteContrastTest::ratioAsWcagDefinesIt()
{
    QFETCH(QColor, one);
    QFETCH(QColor, other);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrastRatio(one, other) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(one, other))));
    // The order of the arguments must not matter, since callers pass text and background without
    // knowing which is lighter.
    QCOMPARE(contrastRatio(one, other), contrastRatio(other, one));
}

void PaletteContrastTest::carrierFillAndWarning_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << darkPalette();
}

void PaletteContrastTest::carrierFillAndWarning()
{
    QFETCH(QPalette, palette);
    const PaletteScope scope(palette);

    QLineEdit apn, userName, password, dialNumber;
    apn.setObjectName("apn");
    userName.setObjectName("userName");
    password.setObjectName("password");
    dialNumber.setObjectName("dialNumber");
    AccessPoint entry;
    entry.apn = "m2m.example";
    entry.userName = "user";
    entry.password = "pass";
    // The entry is given no dial number here, yet the dial field is expected among the filled ones
    // too, which makes four.
    const QList<QLineEdit*> filled =
        fillModemFields({&apn, &userName, &password, &dialNumber}, entry);
    QCOMPARE(filled.size(), 4);
    QStringList problems;
    for (QLineEdit* edit : filled) {
        // Without a tint the field would keep the plain palette and pass the contrast check
        // without testing an added colour.
        QVERIFY(edit->palette().color(QPalette::Base) != palette.color(QPalette::Base));
        problems << fieldProblems(edit);
    }

    // The dialog is given this search, which is static so that it is built once and outlives the
    // dialogs of both rows.
    static const AccessPointSearch search(quillon::testing::fixtureCarrierList());
    ChooseAccessPoint dialog(search, QString(), {});
    const auto* warning = dialog.findChild<QLabel*>("FitProblems");
    QVERIFY(warning);
    const QPalette shown = warning->palette();
    problems << contrastProblem("FitProblems", shown.color(QPalette::WindowText),
                                shown.color(QPalette::Window));
    // As with the tint above, the warning must really have a colour of its own, or its contrast
    // would only repeat that of ordinary text.
    QVERIFY(shown.color(QPalette::WindowText) != palette.color(QPalette::WindowText));
    problems.removeAll(QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void PaletteContrastTest::historyPutBack_data()
{
    carrierFillAndWarning_data();
}

void PaletteContrastTest::historyPutBack()
{
    QFETCH(QPalette, palette);
    const PaletteScope scope(palette);

    SystemActionRecorder system;
    TerminalRig terminal;
    // The terminal starts with values that differ from those typed below: "old.apn" against
    // "internet" and "olduser" against "tech". The write therefore leaves older values in the
    // history to be put back.
    QVERIFY2(terminal.startTcp({"--set", "APN=old.apn", "--set", "ModemUserName=olduser", "--set",
                                "ConnectMODEM=0"}),
             qPrintable(terminal.error()));
    WindowFixture fixture;
    AppSettingsPaths paths = fixture.paths();
    paths.historyDirectory = fixture.dir.filePath("history");
    // The window is built by hand because its paths, including the history folder inside the
    // fixture's directory, have to be settled before it is constructed.
    fixture.window = std::make_unique<TLinkset>(paths);
    fixture.window->show();
    pointAtLoopback(fixture, terminal.port());
    fixture.control<QComboBox>("CMBModem")->setCurrentIndex(0);
    fixture.control<QComboBox>("CMBConnect")->setCurrentIndex(1);
    fixture.control<QLineEdit>("APNEdit")->setText("internet");
    fixture.control<QLineEdit>("EDTUserName")->setText("tech");
    fixture.control<QLineEdit>("EDTNum")->setText("*99#");
    // Both redial values lie within their limits of 60 and 10, so they add no message to the
    // single one expected after the write.
    fixture.control<QLineEdit>("EdtRedialTimeInterval")->setText("5");
    fixture.control<QLineEdit>("EdtRedialCount")->setText("3");
    fixture.control<QAbstractButton>("BitBtn1")->click();
    QCOMPARE(fixture.messageTexts(), QStringList{"Set successfully!\r\rDevice will Restart..."});
    QVERIFY(waitForHistoryFolds());

    // The runner takes the place of showing the dialog to a user: it presses the put-back button
    // and hands over the dialog's result. It is set on the class, not on one dialog, so it is
    // cleared again after the click.
    SetHistoryDialog::setRunner([](SetHistoryDialog& dialog) {
        dialog.findChild<QAbstractButton*>("PutValuesBackBtn")->click();
        return dialog.result();
    });
    fixture.control<QAbstractButton>("HistoryBitBtn")->click();
    SetHistoryDialog::setRunner({});

    QStringList problems;
    int tinted = 0;
    for (QWidget* field : fixture.window->findChildren<QWidget*>()) {
        // A field without this property gives an invalid QVariant, which reads as false, so
        // untouched fields are skipped.
        if (!field->property("putBackFromHistory").toBool())
            continue;
        ++tinted;
        problems << fieldProblems(field);
    }
    // This guards against an empty pass: if nothing had been put back, the loop would have found
    // no problems either.
    QVERIFY(tinted >= 3); // APN, user name and the ConnectMODEM list
    // The README's picture of the page in this palette, when asked for.
    if (const QString directory = qEnvironmentVariable("QUILLON_PALETTE_SCREENSHOTS");
        !directory.isEmpty())
        fixture.window->grab().save(
            QStringLiteral("%1/palette-%2.png")
                .arg(directory, QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

QTEST_MAIN(PaletteContrastTest)
#include "tst_palette_contrast.moc"
