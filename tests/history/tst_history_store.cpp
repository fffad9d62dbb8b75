// SPDX-License-Identifier: GPL-3.0-or-later
// The history on disk without a device: what a recorder saves and when, the
// entries kept per device, private files, protected secrets, and damaged
// files set aside rather than fatal.

#include "history/HistoryFolder.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace profile;

namespace
{

// Runs the recorder and the store against a temporary folder and checks both what load returns and
// the raw bytes on disk. An apply notes old values, saves them to a journal before the write, and
// on finishing has the journal folded into the device's history file; the tests stop, damage or
// block that path at different points. Hooks called from inside the store are plain functions, so
// they share their input and findings through one global struct. A test fills that struct before
// it installs a hook and removes the hook afterwards. The history folder is deleted before each
// test and data row.
const QByteArray Secret = "Very-Secret-1234";
const QString Device = QStringLiteral("127.0.0.1:4370");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names of the journals still waiting to be folded. Journals set aside as damaged are dropped from
// the list, and QDir::Files leaves out hidden names as well. A folder that does not exist gives an
// empty list, so "no journals" holds in that case too.
QStringList journalsBeside(const HistoryStore& store)
{
    QStringList journals = QDir(historyJournalFolder(store.fileFor(Device))).entryList(QDir::Files);
    journals.removeIf([](const QString& name) { return name.contains(".damaged-"); });
    return journals;
}

// Builds an entry by hand, without a recorder. The caller picks the id because tests find the
// entry by it, and a journal started from the entry uses the id as its file name.
HistoryEntry plainEntry(const QString& id, const QString& before)
{
    HistoryEntry entry;
    entry.id = id;
    entry.when = QDateTime::currentDateTimeUtc();
    entry.device = Device;
    entry.user = "tech";
    entry.program = "test";
    entry.result = HistoryResult::Changed;
    entry.values << HistoryValue{"APN", BeforeState::Value, before, "new", false, true};
    return entry;
}

// What a hook that runs inside the store does to the history: set by a
// test, read once the store is done.
struct InsideTheStore {
    // Has to be set before a hook is installed: saveMeanwhile opens its store here, and noteSync
    // compares synced paths with it.
    QString directory;
    // Stays open after the hook returns, since closing it would release the lock. The test that
    // installed the hook closes it.
    int heldFd = -1;
    // Empty when the save made inside the hook succeeded.
    QString saveError;
    QString journalFolder;
    // Full path of the journal to watch; while it is empty, noteSync records paths but looks for
    // no file.
    QString foldedJournal;
    QStringList synced;
    // Overwritten at every sync of the history folder, so it holds the answer from the latest one.
    bool journalStillThereAtFileSync = false;
};
InsideTheStore inside;

// Plays another program that saves while the store is in the middle of its own work. It opens a
// second store on the same folder and keeps the result for the test to check, because a hook
// cannot return one.
void saveMeanwhile(const QString&)
{
    inside.saveError = HistoryStore(inside.directory).save(plainEntry("meanwhile", "x"));
}

// Takes the lock before the store can. A flock belongs to the open file, not to the process, so
// this second open in the same process conflicts just as another program's would. LOCK_NB keeps
// the hook from hanging if the lock is already held.
void lockMeanwhile(const QString& path)
{
    inside.heldFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ::flock(inside.heldFd, LOCK_EX | LOCK_NB);
}

// Records the order of events: when the history folder is synced, it looks at once whether the
// watched journal still exists. Checking after the save would be too late, as the journal is gone
// by then.
void noteSync(const QString& path)
{
    inside.synced << path;
    if (path == inside.directory && !inside.foldedJournal.isEmpty())
        inside.journalStillThereAtFileSync = QFile::exists(inside.foldedJournal);
}

} // namespace

class HistoryStoreTest : public QObject
{
    Q_OBJECT

  private:
    // One folder for the whole run, so whatever a test puts outside "history" is still there for
    // the next one.
    QTemporaryDir dir_;
    // The key file lies beside the history folder, not in it, so emptying the history between
    // tests does not touch the key.
    HistorySettings settings(int keep = DefaultHistoryKeep) const
    {
        return {dir_.filePath("history"), keep, dir_.filePath("secret.key"), "test"};
    }

  private slots:
    void init() { QDir(dir_.filePath("history")).removeRecursively(); }

    // The entry is on disk, result unknown, before the first write; the
    // finish completes the same entry rather than adding one.
    void savesBeforeTheWriteAndCompletesTheSameEntry()
    {
        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore("APN", BeforeState::Value, "old", "new");
        recorder.noteBefore("ModemPassword", BeforeState::Value, Secret, "Other-Secret-99");
        // A second note for a key must not replace the first. The value before the apply is "old";
        // "retry" would be the state halfway through.
        recorder.noteBefore("APN", BeforeState::Value, "retry", "new");
        recorder.saveBeforeWrite();
        const HistoryStore store(dir_.filePath("history"));
        HistoryLoad load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        QCOMPARE(load.entries.first().result, HistoryResult::Unknown);
        QCOMPARE(load.entries.first().value("APN")->before, QString("old"));

        // Names the key that failed, so the completed entry has to carry both the new result and
        // the list of failed keys.
        recorder.finish(HistoryResult::Failed, {"ModemPassword"});
        load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        QCOMPARE(load.entries.first().result, HistoryResult::Failed);
        QCOMPARE(load.entries.first().failedKeys, QStringList{"ModemPassword"});

        const HistoryValue* password = load.entries.first().value("ModemPassword");
        QVERIFY(password->secret && password->changed);
        // A separate SecretStore on the same key file: the stored text can be revealed from the
        // disk alone, without the recorder that protected it.
        const platform::SecretStore secrets(dir_.filePath("secret.key"));
        QCOMPARE(secrets.tryReveal(password->before), std::optional<QString>(QString(Secret)));
        const QString file = store.fileFor(Device);
        // Both the old and the new password are looked for in the raw bytes, since either could
        // end up in the file in the clear.
        QVERIFY(!readAll(file).contains(Secret));
        QVERIFY(!readAll(file).contains("Other-Secret-99"));
        // Masks out the owner's read and write bits; whatever is left, such as a group or execute
        // bit, makes the comparison fail.
        QCOMPARE(QFileInfo(file).permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
        QCOMPARE(QFileInfo(dir_.filePath("history")).permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());
    }

    // What a batch saved before its writes is there when its program dies
    // before the end (the recorder is dropped unfinished): shown by every
    // reader, and folded into the file by the next save.
    void anUnfinishedApplyIsKeptAndFoldedLater_data()
    {
        QTest::addColumn<HistoryRecorder::FirstSave>("firstSave");
        QTest::newRow("first save on disk at once") << HistoryRecorder::FirstSave::OnDisk;
        QTest::newRow("first save on disk before the next")
            << HistoryRecorder::FirstSave::OnDiskBeforeTheNext;
    }

    void anUnfinishedApplyIsKeptAndFoldedLater()
    {
        QFETCH(HistoryRecorder::FirstSave, firstSave);
        const HistoryStore store(dir_.filePath("history"));
        {
            // Lives in its own block so that it is destroyed without a finish, as when the program
            // dies.
            HistoryRecorder cut(settings(), Device);
            for (const char* key : {"~MODEM", "APN", "ModemPassword"}) {
                cut.noteBefore(key, BeforeState::Value,
                               key == QLatin1String("ModemPassword") ? Secret : "old", "new");
                // Called after each key, so three saves run for one apply. They have to add up to
                // one entry with three values, not three entries.
                cut.saveBeforeWrite(firstSave);
            }
        }
        HistoryLoad load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        QCOMPARE(load.entries.first().result, HistoryResult::Unknown);
        QCOMPARE(load.entries.first().values.size(), 3);
        // With no history file yet, the entry loaded above can only have come from the journal.
        QVERIFY(!QFile::exists(store.fileFor(Device)));

        HistoryRecorder next(settings(), Device);
        next.noteBefore("APN", BeforeState::Value, "new", "newer");
        // Finishes without an earlier saveBeforeWrite. The same save also has to pick up the
        // journal left by the first recorder.
        next.finish(HistoryResult::Changed);
        QCOMPARE(next.warnings(), QStringList());
        QCOMPARE(journalsBeside(store), QStringList());
        load = store.load(Device);
        // The folded entry comes first and the new one second. The older one keeps its unknown
        // result, as nobody can tell how that apply ended.
        QCOMPARE(load.entries.size(), 2);
        QCOMPARE(load.entries.first().result, HistoryResult::Unknown);
        QCOMPARE(load.entries.first().value("APN")->before, QString("old"));
        // Folding rewrites the entry into another file, so the password is looked for again there.
        QVERIFY(!readAll(store.fileFor(Device)).contains(Secret));
    }

    // A journal as a crash may leave it: a line cut short, or nothing that
    // can be read at all.
    void leftOverJournals_data()
    {
        QTest::addColumn<QByteArray>("tail");
        // Entries expected after the next save: 2 when the cut-off apply could be recovered, 1
        // when only the new apply is left.
        QTest::addColumn<int>("entries");
        QTest::newRow("last line cut short") << QByteArray("{\"more\": [{\"key\": \"AP") << 2;
        // Valid JSON on a complete line, but the key is a number. The line is passed over and the
        // good first line still counts.
        QTest::newRow("value not an entry's") << QByteArray("{\"more\": [{\"key\": 3}]}\n") << 2;
        // An empty tail tells the test to replace the whole journal instead of adding to it.
        QTest::newRow("nothing readable") << QByteArray() << 1;
    }

    void leftOverJournals()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, entries);
        const HistoryStore store(dir_.filePath("history"));
        QString journal;
        {
            HistoryRecorder cut(settings(), Device);
            cut.noteBefore("APN", BeforeState::Value, "old", "new");
            cut.saveBeforeWrite();
            // An empty name if no journal was written, which the check below turns into a clear
            // failure.
            journal = journalsBeside(store).value(0);
        }
        QVERIFY(!journal.isEmpty());
        QFile file(historyJournalFolder(store.fileFor(Device)) + "/" + journal);
        // Append keeps the good first line and adds the broken tail after it. Truncate removes
        // that line, so the half object written next is all the journal holds.
        QVERIFY(file.open(QIODevice::ReadWrite |
                          (tail.isEmpty() ? QIODevice::Truncate : QIODevice::Append)));
        file.write(tail.isEmpty() ? QByteArray("{\"id\": ") : tail);
        file.close();

        HistoryRecorder next(settings(), Device);
        next.noteBefore("APN", BeforeState::Value, "new", "newer");
        next.finish(HistoryResult::Changed);
        QCOMPARE(store.load(Device).entries.size(), entries);
        // Holds for every row: a readable journal has been folded, and an unreadable one has been
        // renamed to a damaged name, which the helper leaves out.
        QCOMPARE(journalsBeside(store), QStringList());
        if (entries == 1) {
            QCOMPARE(next.warnings().size(), 1);
            QVERIFY(next.warnings().first().contains(journal + ".damaged-"));
        } else {
            QCOMPARE(store.load(Device).entries.first().value("APN")->before, QString("old"));
        }
    }

    // The window's finish: the entry is complete for every reader at once,
    // and in the history file (no journal left) once the fold is done.
    void finishInBackgroundCompletesAtOnceAndFoldsLater()
    {
        const HistoryStore store(dir_.filePath("history"));
        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore("APN", BeforeState::Value, "old", "new");
        recorder.saveBeforeWrite();
        recorder.finishInBackground(HistoryResult::Failed, {"APN"});
        // value(0) gives a default entry if the list is empty, so a lost entry shows up as a
        // failed comparison and not as a crash.
        QCOMPARE(store.load(Device).entries.value(0).result, HistoryResult::Failed);
        // Has to come before the two checks below, because the fold may still be running when
        // finishInBackground returns.
        QVERIFY(waitForHistoryFolds());
        QCOMPARE(journalsBeside(store), QStringList());
        QVERIFY(readAll(store.fileFor(Device)).contains("\"failed\""));
    }

    // Only secrets are protected: a hidden ("~") key is scrambled on the
    // wire but kept in the clear like any other value.
    void protectsOnlySecrets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        QTest::newRow("modem password") << "ModemPassword" << true;
        QTest::newRow("WPA passphrase") << "WPAPSK" << true;
        QTest::newRow("hidden modem type") << "~MODEM" << false;
        QTest::newRow("hidden server switch") << "~AuthServer" << false;
        QTest::newRow("access point") << "APN" << false;
    }

    void protectsOnlySecrets()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore(key, BeforeState::Value, "before-7", "after-8");
        recorder.saveBeforeWrite();
        const HistoryStore store(dir_.filePath("history"));
        const HistoryLoad load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        const HistoryValue* value = load.entries.first().value(key);
        // Stops the test when the key was not saved at all; the next line would otherwise follow a
        // null pointer.
        QVERIFY(value);
        QCOMPARE(value->secret, secret);
        // Before the apply ends the entry is in its journal.
        QByteArray files;
        for (const QString& journal : journalsBeside(store))
            files += readAll(historyJournalFolder(store.fileFor(Device)) + "/" + journal);
        // Looks at the raw bytes, since load alone cannot show how a value is stored. A plain
        // value must be readable in the journal, and a secret one must not.
        QCOMPARE(files.contains("before-7"), !secret);
    }

    // Another program saving the same device holds the lock beside the file:
    // a save waits for it (bounded), then goes on.
    void aSaveWaitsForAnotherProgramsSave()
    {
        const HistoryStore store(dir_.filePath("history"));
        // The test makes the lock file before the store has run, so it has to make the folder as
        // well.
        QVERIFY(QDir().mkpath(dir_.filePath("history")));
        const int other = ::open(QFile::encodeName(store.fileFor(Device) + ".lock").constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        // Closing the only descriptor gives up the lock after 300 ms. It runs in a thread because
        // the save below blocks the test's own thread meanwhile.
        std::thread release([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::close(other);
        });
        QElapsedTimer waited;
        waited.start();
        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore("APN", BeforeState::Value, "old", "new");
        recorder.finish(HistoryResult::Changed);
        // Joined before any further check: a failing check returns from the function, and
        // destroying a thread that was not joined ends the whole program.
        release.join();
        // Less than the 300 ms sleep, because the timer starts a little after the thread does.
        QVERIFY(waited.elapsed() >= 250);
        QCOMPARE(recorder.warnings(), QStringList());
        QCOMPARE(store.load(Device).entries.size(), 1);
    }

    void nothingNotedSavesNothing()
    {
        HistoryRecorder recorder(settings(), Device);
        // Neither call has a noted value to save, so not even an empty entry may appear in the
        // history file.
        recorder.saveBeforeWrite();
        recorder.finish(HistoryResult::Ok);
        QVERIFY(!QFile::exists(HistoryStore(dir_.filePath("history")).fileFor(Device)));
    }

    void keepsTheNewestEntries_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("applies");
        QTest::newRow("fewer than kept") << 5 << 3;
        QTest::newRow("more than kept") << 3 << 7;
        QTest::newRow("one kept") << 1 << 4;
    }

    void keepsTheNewestEntries()
    {
        QFETCH(int, keep);
        QFETCH(int, applies);
        for (int i = 0; i < applies; ++i) {
            // A new recorder for each pass, so each pass becomes an entry of its own and the limit
            // is applied at every save.
            HistoryRecorder recorder(settings(keep), Device);
            recorder.noteBefore("APN", BeforeState::Value, QByteArray::number(i), "x");
            recorder.finish(HistoryResult::Changed);
        }
        const HistoryLoad load = HistoryStore(dir_.filePath("history")).load(Device);
        QCOMPARE(load.entries.size(), std::min(keep, applies));
        // The old value is the pass number. With 7 applies and 3 kept, passes 0 to 6 run and the
        // last entry must hold "6", which shows that the oldest ones were dropped.
        QCOMPARE(load.entries.last().value("APN")->before, QString::number(applies - 1));
    }

    void damagedFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut short") << QByteArray("{\"device\": \"x\", \"entries\": [");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        QTest::newRow("entries not a list") << QByteArray("{\"device\": \"x\", \"entries\": 3}");
        // The length is given because the text would otherwise end at its first zero byte and the
        // row would test an empty file.
        QTest::newRow("zero bytes") << QByteArray("\0\0\0", 3);
    }

    void damagedFileIsSetAside()
    {
        QFETCH(QByteArray, content);
        const HistoryStore store(dir_.filePath("history"));
        QDir().mkpath(dir_.filePath("history"));
        {
            // Closed at the end of this block, so the content is on disk before the store reads
            // it.
            QFile file(store.fileFor(Device));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Reading moves nothing: only a command that writes sets it aside.
        const HistoryLoad read = store.load(Device);
        QVERIFY(read.warning.contains("damaged"));
        QVERIFY(read.entries.isEmpty());
        // The bytes are unchanged after the load, and the next line checks that no copy under a
        // damaged name appeared either.
        QCOMPARE(readAll(store.fileFor(Device)), content);
        QCOMPARE(QDir(dir_.filePath("history")).entryList({"*.damaged-*"}), QStringList());

        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore("APN", BeforeState::Missing, {}, "x");
        recorder.finish(HistoryResult::Changed);
        // The damage is reported once, although the save both moves the old file away and writes a
        // new one.
        QCOMPARE(recorder.warnings().size(), 1);
        QVERIFY(recorder.warnings().first().contains("damaged"));
        const QStringList aside =
            QDir(dir_.filePath("history"))
                .entryList({QFileInfo(store.fileFor(Device)).fileName() + ".damaged-*"});
        QCOMPARE(aside.size(), 1);
        // The file set aside keeps its exact bytes, so its content can still be recovered by hand.
        QCOMPARE(readAll(dir_.filePath("history/" + aside.first())), content);
        QCOMPARE(store.load(Device).entries.size(), 1);
    }

    // An entry that this version cannot read (a newer one's result, say) is
    // shown as unreadable with its reason and stays in the file as it is,
    // through reads and saves alike; the rest of the history is not lost.
    void unreadableEntriesAreKeptAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a newer version's result")
            << QByteArray("{\"id\": \"n\", \"time\": \"2026-01-01T00:00:00Z\", \"result\": "
                          "\"partial\", \"values\": [], \"more\": {\"x\": 1}}")
            << "unknown result \"partial\"";
        QTest::newRow("entry without values")
            << QByteArray("{\"id\": \"a\", \"time\": \"2026-01-01T00:00:00Z\", \"result\": \"ok\"}")
            << "no list of values";
        QTest::newRow("not an object") << QByteArray("3") << "not an object";
    }

    void unreadableEntriesAreKeptAsTheyAre()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, reason);
        const HistoryStore store(dir_.filePath("history"));
        QDir().mkpath(dir_.filePath("history"));
        // Wrapped in a list because QJsonDocument holds only an object or a list at the top; the
        // row with a bare 3 could not be parsed alone.
        const QJsonValue unreadable = QJsonDocument::fromJson("[" + stored + "]").array().first();
        QJsonObject document{
            {"device", Device},
            {"entries", QJsonArray{historyEntryToJson(plainEntry("1", "first")), unreadable}}};
        const QByteArray content = QJsonDocument(document).toJson();
        {
            QFile file(store.fileFor(Device));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        HistoryLoad load = store.load(Device);
        // One unreadable entry does not make the file damaged: there is no warning for the whole
        // file, only a reason on the entry itself.
        QCOMPARE(load.warning, QString());
        QCOMPARE(load.entries.size(), 2);
        QCOMPARE(load.entries.at(0).value("APN")->before, QString("first"));
        QCOMPARE(load.entries.at(1).unreadable, reason);
        QCOMPARE(historyEntryStateText(load.entries.at(1)), "unreadable (" + reason + ")");
        QCOMPARE(readAll(store.fileFor(Device)), content);

        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore("APN", BeforeState::Value, "second", "new");
        recorder.finish(HistoryResult::Changed);
        QCOMPARE(recorder.warnings(), QStringList());
        const QJsonArray entries = QJsonDocument::fromJson(readAll(store.fileFor(Device)))
                                       .object()
                                       .value("entries")
                                       .toArray();
        QCOMPARE(entries.size(), 3);
        // Compared as JSON values because the save rewrites the file. The entry keeps its place in
        // the middle, along with members this program does not know, such as "more".
        QCOMPARE(entries.at(1), unreadable);
        load = store.load(Device);
        QCOMPARE(load.entries.size(), 3);
        QCOMPARE(load.entries.at(1).unreadable, reason);
        QCOMPARE(load.entries.at(2).value("APN")->before, QString("second"));
        QCOMPARE(QDir(dir_.filePath("history")).entryList({"*.damaged-*"}), QStringList());
    }

    // A history that is not the user's own alone is neither read nor kept:
    // every folder from the state folder down, the file, the journals
    // folder, the journals and the lock file. The problem names the path
    // and why; nothing in the folder changes.
    void untrustedHistoryIsNeitherReadNorWritten_data()
    {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<QString>("path"); // below the temporary folder
        QTest::addColumn<QString>("problem");
        // False where only writing is refused: a foreign lock file blocks prepare and save, but
        // load still returns the history.
        QTest::addColumn<bool>("loadRefused");
        const QString file = "state/history/" + QUrl::toPercentEncoding(Device) + ".json";
        // The sticky bit in 1777 does not help: the folder still counts as writable by others.
        QTest::newRow("history folder writable by all")
            << "chmod 1777"
            << "state/history"
            << "history folder %1 is writable by others (mode 1777)" << true;
        QTest::newRow("history folder writable by its group")
            << "chmod 0770"
            << "state/history"
            << "history folder %1 is writable by its group (mode 0770)" << true;
        QTest::newRow("state folder writable by all")
            << "chmod 0777"
            << "state"
            << "history folder %1 is writable by others (mode 0777)" << true;
        QTest::newRow("history folder a symbolic link")
            << "symlink"
            << "state/history"
            << "history folder %1 is a symbolic link" << true;
        QTest::newRow("journals folder of another user")
            << "chown" << file + ".pending"
            << "history folder %1 belongs to another user (nobody)" << true;
        QTest::newRow("journal of another user")
            << "chown" << file + ".pending/left-over"
            << "history journal %1 belongs to another user (nobody)" << true;
        QTest::newRow("journal a symbolic link") << "symlink" << file + ".pending/left-over"
                                                 << "history journal %1 is a symbolic link" << true;
        QTest::newRow("history file writable by all")
            << "chmod 0666" << file << "history file %1 is writable by others (mode 0666)" << true;
        QTest::newRow("history file of another user")
            << "chown" << file << "history file %1 belongs to another user (nobody)" << true;
        QTest::newRow("lock file of another user")
            << "chown" << file + ".lock"
            << "history lock file %1 belongs to another user (nobody)" << false;
    }

    void untrustedHistoryIsNeitherReadNorWritten()
    {
        QFETCH(QString, tamper);
        QFETCH(QString, path);
        QFETCH(QString, problem);
        QFETCH(bool, loadRefused);
        const passwd* nobody = ::getpwnam("nobody");
        if (tamper == "chown" && (::geteuid() != 0 || !nobody))
            QSKIP("giving a file to another user needs root and a user 'nobody'");

        const QString state = dir_.filePath("state");
        // The init slot empties only "history", so this test removes what its previous row left
        // under "state".
        QDir(state).removeRecursively();
        QDir(state + ".real").removeRecursively();
        QFile::remove(dir_.filePath("elsewhere"));
        const HistoryStore store(state + "/history", DefaultHistoryKeep, state);
        // An empty text means no problem. The untouched folder has to pass first, or the refusals
        // below would prove nothing about the tampering.
        QCOMPARE(store.prepare(Device), QString());
        QCOMPARE(store.save(plainEntry("kept", "kept")), QString());
        const QString journalFolder = historyJournalFolder(store.fileFor(Device));
        // Made with access for the owner alone, so that the row's own tampering is the only thing
        // to object to.
        QVERIFY(
            QDir().mkdir(journalFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        {
            QFile journal(journalFolder + "/left-over");
            QVERIFY(journal.open(QIODevice::WriteOnly));
            // Compact output, because a journal is read line by line and the default layout would
            // spread the entry over several lines.
            journal.write(QJsonDocument(historyEntryToJson(plainEntry("left-over", "lo")))
                              .toJson(QJsonDocument::Compact) +
                          "\n");
            journal.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString target = dir_.filePath(path);
        const QByteArray encoded = QFile::encodeName(target);
        if (tamper.startsWith("chmod")) {
            // Skips the six characters of "chmod " and reads the rest as octal, so "1777" becomes
            // mode 01777.
            QVERIFY(::chmod(encoded.constData(), tamper.mid(6).toUInt(nullptr, 8)) == 0);
        } else if (tamper == "chown") {
            QVERIFY(::chown(encoded.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        } else {
            // The real file or folder moves aside and a link takes its name. The content behind
            // the path stays the same, so only the link can be the reason for refusal.
            const QString real = target + ".real";
            QVERIFY(QFile::rename(target, real));
            QVERIFY(QFile::link(real, target));
        }
        // Read after the tampering and compared at the end, to show that the refused calls wrote
        // nothing.
        const QByteArray before = readAll(store.fileFor(Device));
        // The path is put in with a single arg call. A second one would take the "%3" of an
        // encoded ":" in the path for a place marker.
        const QString expected = problem.arg(target);

        const HistoryLoad load = store.load(Device);
        if (loadRefused) {
            QCOMPARE(load.problem, expected);
            QCOMPARE(load.entries.size(), 0);
        } else {
            QCOMPARE(load.problem, QString());
        }
        QCOMPARE(store.prepare(Device), expected);
        QCOMPARE(store.save(plainEntry("planted over", "x")), expected);
        HistoryJournal journal;
        const QString started = store.startJournal(journal, plainEntry("started", "y"));
        // Only the rows that tamper with a folder are compared here. For a journal, the history
        // file or the lock file, the outcome of starting a new journal is left open.
        if (loadRefused && !path.contains(".pending/") && !path.endsWith(".json") &&
            !path.endsWith(".lock"))
            QCOMPARE(started, expected);
        // Takes away the journal in rows where starting it succeeded.
        journal.removeFile();
        QCOMPARE(readAll(store.fileFor(Device)), before);
        QVERIFY(QFile::exists(target));
        // Restored for the temporary folder's removal.
        if (tamper.startsWith("chmod"))
            ::chmod(encoded.constData(), 0700);
    }

    // A new journal is visible only once it is locked and holds its first
    // line: another program's save that comes while the apply is between the
    // journal's creation and its lock leaves it alone, and a lock that
    // cannot be had is an error, not ignored.
    void aJournalBeingMadeIsLeftAlone_data()
    {
        QTest::addColumn<bool>("lockTaken");
        QTest::newRow("another program saves meanwhile") << false;
        QTest::newRow("another program holds its lock") << true;
    }

    void aJournalBeingMadeIsLeftAlone()
    {
        QFETCH(bool, lockTaken);
        // Setting only the first member puts the others back to their defaults, so nothing from an
        // earlier row or test is left in them.
        inside = InsideTheStore{dir_.filePath("history")};
        const HistoryStore store(dir_.filePath("history"));
        QCOMPARE(store.save(plainEntry("earlier", "e")), QString());
        // Runs inside startJournal, between the creation of the journal and its lock.
        setJournalCreatedHook(lockTaken ? lockMeanwhile : saveMeanwhile);
        QString started;
        {
            HistoryJournal journal;
            started = store.startJournal(journal, plainEntry("running", "before-value"));
            // Removed at once, because the hook is global and would act on later journals too.
            setJournalCreatedHook(nullptr);
            // The journal's program dies here: the journal stays, unfolded.
        }
        const QString folder = historyJournalFolder(store.fileFor(Device));
        // Hidden names are included so that a journal set aside before it became visible would be
        // found as well.
        QCOMPARE(QDir(folder).entryList({"*.damaged-*"}, QDir::Files | QDir::Hidden),
                 QStringList());
        // The descriptor is closed before the checks, since a failing check returns early and
        // would leave the lock held.
        if (lockTaken) {
            ::close(inside.heldFd);
            QVERIFY2(started.startsWith("cannot lock "), qPrintable(started));
            // A journal that could not be locked must be removed again, under a hidden name too.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
            return;
        }
        QCOMPARE(started, QString());
        QCOMPARE(inside.saveError, QString());
        // Exactly one file, under its final name, which is the entry's id. The save in the hook
        // left no journal behind and did not remove this one.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"running"});
        const HistoryLoad load = store.load(Device);
        // "earlier" from the first save, "meanwhile" from the hook and "running" from the journal,
        // which load puts last.
        QCOMPARE(load.entries.size(), 3);
        QCOMPARE(load.entries.last().id, QString("running"));
        QCOMPARE(load.entries.last().value("APN")->before, QString("before-value"));
    }

    // Each name the history relies on is on the disk before the next step:
    // a new journal's folder and name once it is made, and the history
    // file's new name before the journals folded into it are removed.
    void foldersAreSyncedBeforeWhatReliesOnThem()
    {
        const QString history = dir_.filePath("history");
        const HistoryStore store(history);
        inside = InsideTheStore{history};
        const QString journals = historyJournalFolder(store.fileFor(Device));
        setFolderSyncedHook(noteSync);
        {
            HistoryRecorder cut(settings(), Device);
            cut.noteBefore("APN", BeforeState::Value, "old", "new");
            cut.saveBeforeWrite();
            // The history folder holds the name of the new journals folder, and the journals
            // folder holds the name of the journal. Both need a sync for the journal to be found
            // after a crash.
            QVERIFY2(inside.synced.contains(history), qPrintable(inside.synced.join(", ")));
            QVERIFY2(inside.synced.contains(journals), qPrintable(inside.synced.join(", ")));
            // Set only now, so the syncs of the first save are not taken for the fold. The
            // recorder is still alive here and can give the id.
            inside.foldedJournal = journals + "/" + cut.entry().id;
        }
        // Cleared so that the check after the finish counts only the second recorder's syncs.
        inside.synced.clear();
        HistoryRecorder next(settings(), Device);
        next.noteBefore("APN", BeforeState::Value, "new", "newer");
        next.finish(HistoryResult::Changed);
        setFolderSyncedHook(nullptr);
        QVERIFY2(inside.synced.contains(history), qPrintable(inside.synced.join(", ")));
        QVERIFY(inside.journalStillThereAtFileSync);
        // Together with the line above this fixes the order: the journal was there at the sync and
        // is gone after it.
        QVERIFY(!QFile::exists(inside.foldedJournal));
        QCOMPARE(store.load(Device).entries.size(), 2);
    }

    // An unwritable history does not stop the apply: it is a warning.
    void unwritableDirectoryIsAWarning()
    {
        // A regular file where a parent folder should be: nothing can be created below it,
        // whatever the user's rights.
        QFile blocker(dir_.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        HistorySettings blocked = settings();
        blocked.directory = dir_.filePath("blocker/history");
        HistoryRecorder recorder(blocked, Device);
        recorder.noteBefore("APN", BeforeState::Value, "old", "new");
        recorder.saveBeforeWrite();
        recorder.finish(HistoryResult::Changed);
        // Both the early save and the finish run into the problem, yet it is reported only once.
        QCOMPARE(recorder.warnings().size(), 1);
        QVERIFY(recorder.warnings().first().startsWith("history not kept: "));
    }

    void deviceNamesAgreeBetweenWindowAndCommandLine_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");
        // Blanks and leading zeros go, and the parts are read as decimal: "010" becomes 10, not
        // octal 8. The window's padded address and a typed one then lead to the same history.
        QTest::newRow("padded") << "010. 01.002.003"
                                << "10.1.2.3:4370";
        QTest::newRow("plain") << "10.1.2.3"
                               << "10.1.2.3:4370";
        // A host name is not an address to clean up, so it is kept as it is and only the port is
        // added.
        QTest::newRow("not numeric") << "device.example"
                                     << "device.example:4370";
    }

    void deviceNamesAgreeBetweenWindowAndCommandLine()
    {
        QFETCH(QString, host);
        QFETCH(QString, expected);
        QCOMPARE(historyDeviceId(host, 4370), expected);
    }
};

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "tst_history_store.moc"
