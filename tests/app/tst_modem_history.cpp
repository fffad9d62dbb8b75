// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the history against the real library and a simulated
// terminal on loopback: "&Set" keeps what it replaced (never a secret in
// clear), "H&istory…" shows it without opening a link, and "Put these values
// back" fills the page, tints what it changed and sends nothing.

#include "DeviceRig.h"
#include "accessibility_check.h"
#include "control_settings.h"

#include "dialogs/SetHistory.h"
#include "history/HistoryRecorder.h"

#include <QDirIterator>
#include <QLabel>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace app;
using namespace dialogs;
using namespace profile;

namespace
{

// The '=' inside the password means that "EDTpsw=s3cret=pw" has to be split at its first '=' only,
// or the field would get a shortened password.
const QString Password = QStringLiteral("s3cret=pw");
const QString OldPassword = QStringLiteral("Old-Secret-77");

// The APN, user name and password here differ from the ones the terminal is started with, so a Set
// changes all three. "EDTNum" has no preset and serves later as the field that must stay untinted.
const QStringList PageControls = {
    "CMBModem=0",         "CMBConnect=1", "APNEdit=internet",         "EDTUserName=tech",
    "EDTpsw=" + Password, "EDTNum=*99#",  "EdtRedialTimeInterval=05", "EdtRedialCount=3",
    "CBAuthServer=off"};

const QStringList Presets = {"--set", "APN=old.apn",
                             "--set", "ModemUserName=olduser",
                             "--set", "ModemPassword=" + OldPassword};

// Filled by the runner while the dialog is open and checked after it has closed. The runner
// returns an int, so QVERIFY and QCOMPARE, which leave with a plain return, cannot be used inside
// it.
struct DialogSeen {
    bool shown = false;
    QString title;
    QStringList entries; // "Program | Result | Keys changed"
    QStringList values;  // "Key | Before | After | Changed"
    bool setGreyed = false;
    QStringList nameViolations; // label in name, with entries and values shown
};

// Turns each top-level row into one string from firstColumn on, so a row can be compared whole,
// such as "APN | old.apn | internet | yes". The tree must not be null, and child items are not
// visited.
QStringList rowsOf(const QTreeWidget* tree, int firstColumn)
{
    QStringList rows;
    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = firstColumn; c < tree->columnCount(); ++c)
            cells << tree->topLevelItem(r)->text(c);
        rows << cells.join(" | ");
    }
    return rows;
}

// The README's picture, when QUILLON_HISTORY_SCREENSHOT names a file.
void keepScreenshot(QDialog& dialog)
{
    const QString path = qEnvironmentVariable("QUILLON_HISTORY_SCREENSHOT");
    if (path.isEmpty())
        return;
    dialog.resize(640, 460);
    dialog.show();
    // Lets the event loop handle the resize and the first paint before the picture is taken.
    QTest::qWait(50);
    dialog.grab().save(path);
    dialog.hide();
}

// The runner is held statically by the dialog class and so outlives a test that leaves early on a
// failed check. The destructor clears it. Declare the scope after everything the runner captures
// by reference, so that it is cleared before those objects go.
struct RunnerScope {
    explicit RunnerScope(SetHistoryDialog::Runner runner)
    {
        SetHistoryDialog::setRunner(std::move(runner));
    }
    ~RunnerScope() { SetHistoryDialog::setRunner({}); }
};

// Joins the raw content of the files below the directory, hidden ones included. A file that cannot
// be opened is skipped and an empty directory gives no bytes, so a caller looking for absent text
// must first find something that has to be there.
QByteArray everyByteUnder(const QString& directory)
{
    QByteArray bytes;
    QDirIterator files(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// A field that was never marked has no such property; the invalid variant then reads as false.
bool tinted(const QWidget* field)
{
    return field->property("putBackFromHistory").toBool();
}

} // namespace

class ModemHistoryTest : public QObject
{
    Q_OBJECT

  private slots:
    void setKeepsWhatItReplacedAndPutsItBack();
    void setRefusesAHistoryItCannotKeep_data();
    void setRefusesAHistoryItCannotKeep();
};

void ModemHistoryTest::setKeepsWhatItReplacedAndPutsItBack()
{
    SystemActionRecorder systemActions;
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(Presets), qPrintable(terminal.error()));
    WindowFixture fixture;
    AppSettingsPaths paths = fixture.paths();
    paths.historyDirectory = fixture.dir.filePath("history");
    fixture.window = std::make_unique<TLinkset>(paths);
    fixture.window->show();
    pointAtLoopback(fixture, terminal.port());
    setControls(fixture, PageControls);
    fixture.presenter.messages.clear();

    fixture.control<QAbstractButton>("BitBtn1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.window->deviceActionRunning(), 30000);
    QCOMPARE(fixture.messageTexts(), QStringList{"Set successfully!\r\rDevice will Restart..."});
    // The entry goes from its journal into the history file on a thread of
    // its own; the files are read as they stand once that is done.
    QVERIFY(waitForHistoryFolds());
    const QByteArray stored = everyByteUnder(paths.historyDirectory);
    QVERIFY(stored.contains("old.apn"));
    QVERIFY(!stored.contains(Password.toUtf8()));
    QVERIFY(!stored.contains(OldPassword.toUtf8()));

    // The user types over the page; the history puts the old values back.
    setControls(fixture, {"APNEdit=typed.apn"});
    QTRY_COMPARE_WITH_TIMEOUT(countEvent(terminal.journal(), "disconnect"), 1, 5000);
    const qsizetype journalBefore = terminal.journal().size();
    fixture.presenter.messages.clear();

    DialogSeen seen;
    const RunnerScope scope([&](SetHistoryDialog& dialog) {
        seen.shown = true;
        seen.title = dialog.windowTitle();
        seen.entries = rowsOf(dialog.findChild<QTreeWidget*>("HistoryEntries"), 1);
        seen.values = rowsOf(dialog.findChild<QTreeWidget*>("HistoryValues"), 0);
        seen.setGreyed = !fixture.control("BitBtn1")->isEnabled();
        seen.nameViolations = quillon::testing::labelInNameViolations(&dialog);
        keepScreenshot(dialog);
        dialog.findChild<QAbstractButton*>("PutValuesBackBtn")->click();
        return dialog.result();
    });
    fixture.control<QAbstractButton>("HistoryBitBtn")->click();

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString("Set history"));
    QVERIFY(seen.setGreyed);
    QVERIFY2(seen.nameViolations.isEmpty(), qPrintable(seen.nameViolations.join(u'\n')));
    QCOMPARE(seen.entries.size(), 1);
    QVERIFY2(seen.entries.first().startsWith("quillon | changed | "),
             qPrintable(seen.entries.first()));
    QVERIFY(seen.entries.first().contains("APN"));
    QVERIFY(seen.values.contains("APN | old.apn | internet | yes"));
    QVERIFY(seen.values.contains("ModemUserName | olduser | tech | yes"));
    QVERIFY(seen.values.contains("ModemPassword | (hidden) | (hidden) | yes"));

    QCOMPARE(fixture.control<QLineEdit>("APNEdit")->text(), QString("old.apn"));
    QCOMPARE(fixture.control<QLineEdit>("EDTUserName")->text(), QString("olduser"));
    QCOMPARE(fixture.control<QLineEdit>("EDTpsw")->text(), OldPassword);
    QVERIFY(tinted(fixture.control("APNEdit")));
    QVERIFY(tinted(fixture.control("EDTpsw")));
    QVERIFY(!tinted(fixture.control("EDTNum")));
    // The options the device did not have before are named, not put back.
    const auto* outcome = fixture.control<QLabel>("ActionOutcome");
    QVERIFY(outcome->isVisible());
    QVERIFY2(outcome->text().startsWith("Not put back, the device had no such option: "),
             qPrintable(outcome->text()));
    QVERIFY2(outcome->text().contains("RedialCount"), qPrintable(outcome->text()));
    QVERIFY(!outcome->text().contains("APN"));
    // The user's own edit takes the tint away.
    QTest::keyClicks(fixture.control<QLineEdit>("APNEdit"), "x");
    QVERIFY(!tinted(fixture.control("APNEdit")));

    // No link was opened and nothing was said.
    QTest::qWait(100);
    QCOMPARE(terminal.journal().size(), journalBefore);
    QVERIFY(fixture.messageTexts().isEmpty());
}

// A history folder that is not the user's own, or that cannot be written:
// "&Set" says so in a warning box before any link opens, and sends nothing;
// "H&istory…" shows the same problem and no entry.
void ModemHistoryTest::setRefusesAHistoryItCannotKeep_data()
{
    QTest::addColumn<QString>("folder"); // below the fixture's folder
    QTest::addColumn<bool>("openToAll");
    QTest::addColumn<QString>("problem");
    QTest::newRow("writable by others")
        << "history" << true << "history folder %1 is writable by others (mode 1777)";
    QTest::newRow("cannot be written")
        << "blocker/history" << false << "history folder %1 cannot be opened: Not a directory";
}

void ModemHistoryTest::setRefusesAHistoryItCannotKeep()
{
    QFETCH(QString, folder);
    QFETCH(bool, openToAll);
    QFETCH(QString, problem);
    SystemActionRecorder systemActions;
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(Presets), qPrintable(terminal.error()));
    WindowFixture fixture;
    AppSettingsPaths paths = fixture.paths();
    paths.historyDirectory = fixture.dir.filePath(folder);
    if (openToAll) {
        QVERIFY(QDir().mkpath(paths.historyDirectory));
        QVERIFY(::chmod(QFile::encodeName(paths.historyDirectory).constData(), 01777) == 0);
    } else {
        QFile blocker(fixture.dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    fixture.window = std::make_unique<TLinkset>(paths);
    fixture.window->show();
    pointAtLoopback(fixture, terminal.port());
    setControls(fixture, PageControls);
    fixture.presenter.messages.clear();

    fixture.control<QAbstractButton>("BitBtn1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.window->deviceActionRunning(), 30000);
    const QString expected = problem.arg(paths.historyDirectory);
    QCOMPARE(fixture.presenter.messages.size(), 1);
    QCOMPARE(fixture.presenter.messages.first().kind, platform::MessageKind::Warning);
    QCOMPARE(fixture.presenter.messages.first().caption, QString("Notice"));
    QCOMPARE(fixture.presenter.messages.first().text,
             expected + "; nothing was sent to the device");
    QCOMPARE(countEvent(terminal.journal(), "connect"), 0);

    QString notice;
    int entries = -1;
    const RunnerScope scope([&](SetHistoryDialog& dialog) {
        if (auto* label = dialog.findChild<QLabel*>("HistoryNotice"))
            notice = label->text();
        entries = dialog.findChild<QTreeWidget*>("HistoryEntries")->topLevelItemCount();
        return int(QDialog::Rejected);
    });
    fixture.control<QAbstractButton>("HistoryBitBtn")->click();
    QCOMPARE(entries, 0);
    if (openToAll)
        QCOMPARE(notice, expected + "; no history is read from it");
    if (openToAll)
        ::chmod(QFile::encodeName(paths.historyDirectory).constData(), 0700);
}

QTEST_MAIN(ModemHistoryTest)
#include "tst_modem_history.moc"
