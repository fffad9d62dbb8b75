// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pages and every dialog under a longer language: the
// pseudo-translation (each text 40 % longer, in accented letters), Chinese and
// German. A label, button, group title, tab or column header whose text is
// wider than the room it is given fails the test, named with its text.

#include "IpConfigTestDirectory.h"
#include "apn_fixture.h"
#include "window_fixture.h"

#include "dialogs/AboutQuillon.h"
#include "dialogs/ChooseAccessPoint.h"
#include "dialogs/CompareWithDevice.h"
#include "dialogs/DeviceSearch.h"
#include "dialogs/FindDevices.h"
#include "dialogs/IPConfig.h"
#include "dialogs/SetHistory.h"
#include "platform/Language.h"
#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

using namespace dialogs;
using namespace profile;

namespace
{

// A search that never starts: "Find devices" only needs to be shown.
class IdleSearch : public DeviceSearch
{
  public:
    // Reports no search under way whatever is asked of it, so the dialog stays in the state in
    // which it opens.
    QString start(const SearchRequest&) override { return {}; }
    void stop() override {}
    bool running() const override { return false; }
};

// A doubled "&" is parked as \x01 while the single ones are removed, then put back as one: "Save
// && &Close" becomes "Save & Close". Removing first would lose the "&" that is really drawn.
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Measures the text as drawn, without mnemonic marks, and line by line, since a text with line
// breaks needs only the width of its longest line. An empty text gives 0.
int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : withoutMnemonic(text).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The three strings go in through one call, then the numbers fill %4 and %5 in turn, as in: QLabel
// "Port" (Label3): needs 52 px, has 40.
QString describe(const QWidget* widget, const QString& text, int needed, int given)
{
    return QStringLiteral("%1 \"%2\" (%3): needs %4 px, has %5")
        .arg(QLatin1String(widget->metaObject()->className()), text, widget->objectName())
        .arg(needed)
        .arg(given);
}

// Every text in `top` that is shown narrower than it is.
QStringList cutTexts(QWidget* top)
{
    QStringList cut;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        // isVisibleTo leaves out widgets on tab pages that are not in front, whose sizes need not
        // be laid out yet. Each page therefore has to be brought forward and walked in a row of
        // its own.
        if (!widget->isVisibleTo(top) || widget->width() <= 0)
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Rich text is skipped because its markup would be measured as if it were shown.
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            // The margin lies on both sides: 98 pixels of contents with a margin of 4 leave 90 for
            // the text. The max keeps a negative margin from adding room.
            const int given = label->contentsRect().width() - 2 * std::max(0, label->margin());
            if (label->wordWrap()) {
                // A wrapped label breaks its text to fit the width, so what it can run out of is
                // height. The height it needs at its present width is compared with the height it
                // has.
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height())
                    cut << describe(label, label->text(), needed, label->height()) + " (height)";
                continue;
            }
            const int needed = widestLine(label->fontMetrics(), label->text());
            if (needed > given)
                cut << describe(label, label->text(), needed, given);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A button without text, such as one with only a picture, has nothing to cut.
            if (button->text().isEmpty())
                continue;
            // A button's size hint is its text, its picture and the style's
            // frame; narrower than that, the text is cut.
            const int needed = button->sizeHint().width();
            if (needed > button->width())
                cut << describe(button, button->text(), needed, button->width());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            if (group->title().isEmpty())
                continue;
            // The style decides where the title goes, so it is asked with an option filled in from
            // the widget. A checkable group adds its check box, which takes room from the title.
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            if (group->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect shown = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, group);
            const int needed = widestLine(group->fontMetrics(), group->title());
            // The style's rectangle may reach past the edge of the group. In a group 40 pixels
            // wide, a title that starts at 8 has 32 at most, however wide the rectangle is.
            const int given = std::min(shown.width(), group->width() - shown.left());
            if (needed > given)
                cut << describe(group, group->title(), needed, given);
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                const int needed = widestLine(tabs->fontMetrics(), tabs->tabText(i));
                const int given = tabs->tabRect(i).width();
                // A tab wide enough for its text still counts as cut when it runs past the right
                // end of the bar.
                if (needed > given || tabs->tabRect(i).right() > tabs->width())
                    cut << describe(tabs, tabs->tabText(i), needed, given);
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            // Without a model there are no titles to ask for, and only column headers are judged,
            // not row headers.
            if (!header->model() || header->orientation() != Qt::Horizontal)
                continue;
            const int margin =
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                const QString text =
                    header->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
                // The margin is needed on both sides: a title of 50 pixels with a margin of 4
                // needs a section of 58.
                const int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
                if (needed > header->sectionSize(i))
                    cut << describe(header, text, needed, header->sectionSize(i));
            }
        }
    }
    return cut;
}

// The directory is a string literal set at build time and joined to the pattern by the compiler;
// "de" gives quillon_de.qm inside it.
QString catalogue(const QString& language)
{
    return QStringLiteral(QUILLON_TRANSLATIONS_DIR "/quillon_%1.qm").arg(language);
}

using Opener = std::function<std::unique_ptr<QWidget>(WindowFixture&)>;

// Shows the main window with the named page in front, even if its tab was hidden, so that cutTexts
// finds that page's widgets visible. The null result tells cutsNoText to judge the fixture's
// window.
std::unique_ptr<QWidget> page(WindowFixture& fixture, const char* name)
{
    app::TLinkset& window = fixture.open();
    window.show();
    auto* pages = fixture.control<QTabWidget>(QStringLiteral("PageControl1"));
    QWidget* shown = fixture.control(QLatin1String(name));
    pages->setTabVisible(pages->indexOf(shown), true);
    pages->setCurrentWidget(shown);
    return nullptr; // the fixture owns the window
}

// Puts four different compare states in one dialog. The counts agree with the rows: 4 reads of
// which 3 were answered, the Unreadable row being the fourth.
std::unique_ptr<QWidget> compareDialog(WindowFixture&)
{
    CompareDialogContent content;
    content.rows = {{"APN", "internet", "web", CompareState::Differs, 2000},
                    {"ModemPassword", HiddenValueText, HiddenValueText, CompareState::Same, 2000},
                    {"Auth_URL", NoValueText, "", CompareState::NotOnDevice, 2000},
                    {"ASTimeOut", NoValueText, "10", CompareState::Unreadable, -1}};
    content.reads = 4;
    content.linkLost = true;
    content.answered = 3;
    content.kept = {{"Auth_URL", KeptReason::NotOnDevice}};
    content.anyValueRead = true;
    return std::make_unique<CompareWithDeviceDialog>(content);
}

std::unique_ptr<QWidget> accessPointDialog(WindowFixture&)
{
    // Built on the first call and kept for the whole run, so it outlives each dialog that is
    // handed it.
    static const AccessPointSearch search(quillon::testing::fixtureCarrierList());
    ChooseAccessPointOptions options;
    options.limits = {64, 64, 64};
    auto dialog = std::make_unique<ChooseAccessPoint>(
        search, QStringLiteral("Carrier list of 1 May"), options);
    // The dialog is judged with a query typed in, not just as it opens. The search box must keep
    // this object name, or the lookup gives null.
    dialog->findChild<QLineEdit*>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("inter"));
    return dialog;
}

std::unique_ptr<QWidget> historyDialog(WindowFixture&)
{
    HistoryEntry entry;
    entry.id = QStringLiteral("1");
    // A fixed date instead of the present time makes the entry the same in every run.
    entry.when = QDateTime(QDate(2026, 5, 1), QTime(10, 30));
    entry.device = QStringLiteral("127.0.0.1:4370");
    entry.program = QStringLiteral("quillon");
    entry.result = HistoryResult::Ok;
    entry.values = {{QStringLiteral("APN"), BeforeState::Value, QStringLiteral("internet"),
                     QStringLiteral("web"), false, true}};
    return std::make_unique<SetHistoryDialog>(entry.device, QList<HistoryEntry>{entry}, QString());
}

std::unique_ptr<QWidget> findDialog(WindowFixture&)
{
    // Static, so the search is still there for as long as a returned dialog may use it.
    static IdleSearch search;
    return std::make_unique<FindDevices>(search, SearchRequest{QStringLiteral("127.0.0.0/24")});
}

std::unique_ptr<QWidget> message(const platform::Message& shown)
{
    // The caller takes ownership of the box and deletes it at the end of its row.
    return std::unique_ptr<QWidget>(platform::makeMessageBox(shown));
}

} // namespace

// Lets a test table column hold an Opener. The macro has to stand at global scope, hence after the
// unnamed namespace is closed.
Q_DECLARE_METATYPE(Opener)

class TranslatedLayoutTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test runs each slot ending in _data first, then the slot of the same name once for every
    // row it added.
    void cutsNoText_data();
    void cutsNoText();
    void catalogueChangesTheTexts_data();
    void catalogueChangesTheTexts();
    void seesEveryKindOfCut_data();
    void seesEveryKindOfCut();
    void aboutNamesTheLanguage_data();
    void aboutNamesTheLanguage();
};

// Crosses 11 surfaces with 3 languages into 33 rows, named like "de, modem page". The openers are
// only stored here. cutsNoText runs them after its translators are installed, which is why the
// message texts are translated inside the lambdas and not while the table is built.
void TranslatedLayoutTest::cutsNoText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Opener>("open");
    const QList<std::pair<const char*, Opener>> surfaces = {
        {"modem page", [](WindowFixture& f) { return page(f, "TabSheet1"); }},
        {"connection page", [](WindowFixture& f) { return page(f, "TabSheet3"); }},
        {"wireless page", [](WindowFixture& f) { return page(f, "TabSheet2"); }},
        {"Compare with device", compareDialog},
        {"Choose access point", accessPointDialog},
        {"Set history", historyDialog},
        {"Find devices", findDialog},
        {"IP dialog", [](WindowFixture&) { return std::make_unique<TIPconfigFrm>(); }},
        {"About Quillon",
         [](WindowFixture&) {
             return std::make_unique<AboutQuillon>(
                 AboutFacts{QStringLiteral("/home/tech/.config/quillon"),
                            QStringLiteral("/home/tech/.local/state/quillon/history")});
         }},
        {"set message",
         [](WindowFixture&) {
             return message(platform::plainMessage(QCoreApplication::translate(
                 "ModemPage", "Set successfully!\r\rDevice will Restart...")));
         }},
        {"warning box",
         [](WindowFixture&) {
             return message(platform::warningMessage(
                 QCoreApplication::translate("WirelessChecks", "提示"),
                 QCoreApplication::translate("WirelessChecks",
                                             "AddressIP can not be null,you must input it ,pls!")));
         }},
    };
    for (const char* language : {"pseudo", "zh_CN", "de"})
        for (const auto& [name, open] : surfaces)
            QTest::addRow("%s, %s", language, name) << QString::fromLatin1(language) << open;
}

void TranslatedLayoutTest::cutsNoText()
{
    QFETCH(QString, language);
    QFETCH(Opener, open);
    QTranslator own;
    // A catalogue that does not load must stop the row, or the untranslated texts would be
    // measured in its place.
    QVERIFY2(own.load(catalogue(language)), qPrintable(catalogue(language)));
    QCoreApplication::installTranslator(&own);
    QTranslator toolkit;
    // Qt's own texts are translated where a catalogue for the language is found; a missing one is
    // no failure.
    if (toolkit.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit);
    // Runs on every way out, also when a QVERIFY returns early, so no language leaks into the next
    // row. Removing a toolkit translator that was never installed does nothing.
    const auto uninstall = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&toolkit);
        QCoreApplication::removeTranslator(&own);
    });

    // Declared before the fixture and the dialog, so it is destroyed after both.
    IpConfigTestDirectory ipConfig;
    WindowFixture fixture;
    // The translators must be in place by now, because the widgets take their texts as they are
    // built.
    std::unique_ptr<QWidget> dialog = open(fixture);
    QWidget* shown = dialog ? dialog.get() : fixture.window.get();
    shown->show();
    // Sizes are final only after the window is on screen and the pending layout events have run; a
    // walk before that would judge provisional widths.
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCoreApplication::processEvents();

    // For a person's look at what the walk judged: QUILLON_LAYOUT_PICTURES=DIR
    // keeps a picture of each row there.
    const QString pictures = qEnvironmentVariable("QUILLON_LAYOUT_PICTURES");
    // The row name becomes the file name: "de, modem page" is saved as de-modem_page.png. The
    // comma pair is replaced before the single spaces, or an underscore would take the place of
    // its blank.
    if (!pictures.isEmpty())
        shown->grab().save(
            QDir(pictures).filePath(QString::fromUtf8(QTest::currentDataTag())
                                        .replace(QLatin1String(", "), QLatin1String("-"))
                                        .replace(u' ', u'_') +
                                    QStringLiteral(".png")));
    // All cuts of a surface are gathered and printed one to a line, so one run shows everything
    // there is to shorten or widen.
    const QStringList cut = cutTexts(shown);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

// The catalogue reaches the window at all: without it the test above would
// pass on the English texts.
void TranslatedLayoutTest::catalogueChangesTheTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("tab");
    QTest::newRow("pseudo") << "pseudo"
                            << "Mödém Çöñfîgŵļķĥğ";
    QTest::newRow("Chinese") << "zh_CN"
                             << "调制解调器设置";
    QTest::newRow("German") << "de"
                            << "Modem";
}

void TranslatedLayoutTest::catalogueChangesTheTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, tab);
    QTranslator own;
    QVERIFY(own.load(catalogue(language)));
    // Installed before the window is opened, so the first tab is built with the catalogue's text.
    QCoreApplication::installTranslator(&own);
    const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&own); });
    WindowFixture fixture;
    fixture.open();
    auto* pages = fixture.control<QTabWidget>(QStringLiteral("PageControl1"));
    QCOMPARE(pages->tabText(0), tab);
}

using Squeezer = std::function<void(QWidget& host)>;
// Does for the squeeze column what the declaration for Opener does above.
Q_DECLARE_METATYPE(Squeezer)

// The walk itself finds each kind of cut it looks for, so the rows above do
// not pass because it looks at nothing.
void TranslatedLayoutTest::seesEveryKindOfCut_data()
{
    // Each row gives the host one child too small for its text. The host is the parent and deletes
    // it. The text is captured by value, because the lambdas run after this function has returned.
    QTest::addColumn<Squeezer>("squeeze");
    const QString text = QStringLiteral("A text far too long for forty pixels");
    QTest::newRow("label") << Squeezer(
        [text](QWidget& host) { (new QLabel(text, &host))->setFixedWidth(40); });
    QTest::newRow("button") << Squeezer(
        [text](QWidget& host) { (new QPushButton(text, &host))->setFixedWidth(40); });
    QTest::newRow("check box") << Squeezer(
        [text](QWidget& host) { (new QCheckBox(text, &host))->setFixedWidth(40); });
    QTest::newRow("group title") << Squeezer(
        [text](QWidget& host) { (new QGroupBox(text, &host))->setFixedSize(40, 40); });
    QTest::newRow("tab") << Squeezer([text](QWidget& host) {
        auto* tabs = new QTabWidget(&host);
        tabs->addTab(new QWidget, text);
        // Eliding lets the bar make a tab narrower than its text, which is the cut wanted here.
        tabs->tabBar()->setElideMode(Qt::ElideRight);
        tabs->setFixedSize(60, 60);
    });
    QTest::newRow("column header") << Squeezer([text](QWidget& host) {
        auto* tree = new QTreeWidget(&host);
        tree->setHeaderLabels({text, QStringLiteral("Next")});
        // With stretching off, the second column keeps its own width, which is enough for "Next",
        // so the first column at 30 pixels is the only one cut.
        tree->header()->setStretchLastSection(false);
        tree->header()->resizeSection(0, 30);
        tree->setFixedSize(200, 100);
    });
}

void TranslatedLayoutTest::seesEveryKindOfCut()
{
    QFETCH(Squeezer, squeeze);
    QWidget host;
    squeeze(host);
    // The host has no layout, so resizing it leaves the fixed sizes of the children as they are.
    host.resize(300, 200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Exactly one: zero would mean the walk misses this kind of cut, more that it reports one
    // twice or takes a helper widget for a cut.
    QCOMPARE(cutTexts(&host).size(), 1);
}

void TranslatedLayoutTest::aboutNamesTheLanguage_data()
{
    // The expected line is written out in full for each language. The two translated ones give the
    // language code after the name, the English one does not.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English") << "en"
                             << "Language: English (QUILLON_LANGUAGE or Language= in options.ini "
                                "chooses another)";
    QTest::newRow("German") << "de"
                            << "Sprache: Deutsch (de) (QUILLON_LANGUAGE oder Language= in "
                               "options.ini wählt eine andere)";
    QTest::newRow("Chinese") << "zh_CN"
                             << "语言：简体中文 (zh_CN)（可用 QUILLON_LANGUAGE 或 options.ini 中的 "
                                "Language= 选择其他语言）";
}

void TranslatedLayoutTest::aboutNamesTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);
    // Goes through the program's own installer instead of a bare QTranslator, since the dialog is
    // to name the language the program has chosen.
    platform::installTranslations(language, {QStringLiteral(QUILLON_TRANSLATIONS_DIR)});
    // Puts English back on every way out, so the rows and tests that follow do not start in this
    // row's language.
    const auto english =
        qScopeGuard([] { platform::installTranslations(QStringLiteral("en"), {}); });
    // Built only after the language is installed, because its label is read straight afterwards
    // and nothing here would refresh it.
    AboutQuillon about(AboutFacts{QStringLiteral("/a"), QStringLiteral("/b")});
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("AboutLanguage"))->text(), shown);
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below it because the test class is declared in this source file and not in a header.
QTEST_MAIN(TranslatedLayoutTest)
#include "tst_translated_layout.moc"
