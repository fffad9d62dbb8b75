// SPDX-License-Identifier: GPL-3.0-or-later
// The history on disk without a device: what a recorder saves and when, the
// entries kept per device, private files, protected secrets, and damaged
// files set aside rather than fatal.

#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace profile;

namespace
{

const QByteArray Secret = "Very-Secret-1234";
const QString Device = QStringLiteral("127.0.0.1:4370");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList journalsBeside(const HistoryStore& store)
{
    QStringList journals = QDir(historyJournalFolder(store.fileFor(Device))).entryList(QDir::Files);
    journals.removeIf([](const QString& name) { return name.contains(".damaged-"); });
    return journals;
}

} // namespace

class HistoryStoreTest : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir dir_;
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
        recorder.noteBefore("APN", BeforeState::Value, "retry", "new");
        recorder.saveBeforeWrite();
        const HistoryStore store(dir_.filePath("history"));
        HistoryLoad load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        QCOMPARE(load.entries.first().result, HistoryResult::Unknown);
        QCOMPARE(load.entries.first().value("APN")->before, QString("old"));

        recorder.finish(HistoryResult::Failed, {"ModemPassword"});
        load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        QCOMPARE(load.entries.first().result, HistoryResult::Failed);
        QCOMPARE(load.entries.first().failedKeys, QStringList{"ModemPassword"});

        const HistoryValue* password = load.entries.first().value("ModemPassword");
        QVERIFY(password->secret && password->changed);
        const platform::SecretStore secrets(dir_.filePath("secret.key"));
        QCOMPARE(secrets.tryReveal(password->before), std::optional<QString>(QString(Secret)));
        const QString file = store.fileFor(Device);
        QVERIFY(!readAll(file).contains(Secret));
        QVERIFY(!readAll(file).contains("Other-Secret-99"));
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
            HistoryRecorder cut(settings(), Device);
            for (const char* key : {"~MODEM", "APN", "ModemPassword"}) {
                cut.noteBefore(key, BeforeState::Value,
                               key == QLatin1String("ModemPassword") ? Secret : "old", "new");
                cut.saveBeforeWrite(firstSave);
            }
        }
        HistoryLoad load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        QCOMPARE(load.entries.first().result, HistoryResult::Unknown);
        QCOMPARE(load.entries.first().values.size(), 3);
        QVERIFY(!QFile::exists(store.fileFor(Device)));

        HistoryRecorder next(settings(), Device);
        next.noteBefore("APN", BeforeState::Value, "new", "newer");
        next.finish(HistoryResult::Changed);
        QCOMPARE(next.warnings(), QStringList());
        QCOMPARE(journalsBeside(store), QStringList());
        load = store.load(Device);
        QCOMPARE(load.entries.size(), 2);
        QCOMPARE(load.entries.first().result, HistoryResult::Unknown);
        QCOMPARE(load.entries.first().value("APN")->before, QString("old"));
        QVERIFY(!readAll(store.fileFor(Device)).contains(Secret));
    }

    // A journal as a crash may leave it: a line cut short, or nothing that
    // can be read at all.
    void leftOverJournals_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("entries");
        QTest::newRow("last line cut short") << QByteArray("{\"more\": [{\"key\": \"AP") << 2;
        QTest::newRow("value not an entry's") << QByteArray("{\"more\": [{\"key\": 3}]}\n") << 2;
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
            journal = journalsBeside(store).value(0);
        }
        QVERIFY(!journal.isEmpty());
        QFile file(historyJournalFolder(store.fileFor(Device)) + "/" + journal);
        QVERIFY(file.open(QIODevice::ReadWrite |
                          (tail.isEmpty() ? QIODevice::Truncate : QIODevice::Append)));
        file.write(tail.isEmpty() ? QByteArray("{\"id\": ") : tail);
        file.close();

        HistoryRecorder next(settings(), Device);
        next.noteBefore("APN", BeforeState::Value, "new", "newer");
        next.finish(HistoryResult::Changed);
        QCOMPARE(store.load(Device).entries.size(), entries);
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
        QCOMPARE(store.load(Device).entries.value(0).result, HistoryResult::Failed);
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
        QVERIFY(value);
        QCOMPARE(value->secret, secret);
        // Before the apply ends the entry is in its journal.
        QByteArray files;
        for (const QString& journal : journalsBeside(store))
            files += readAll(historyJournalFolder(store.fileFor(Device)) + "/" + journal);
        QCOMPARE(files.contains("before-7"), !secret);
    }

    // Another program saving the same device holds the lock beside the file:
    // a save waits for it (bounded), then goes on.
    void aSaveWaitsForAnotherProgramsSave()
    {
        const HistoryStore store(dir_.filePath("history"));
        QVERIFY(QDir().mkpath(dir_.filePath("history")));
        const int other = ::open(QFile::encodeName(store.fileFor(Device) + ".lock").constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        std::thread release([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::close(other);
        });
        QElapsedTimer waited;
        waited.start();
        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore("APN", BeforeState::Value, "old", "new");
        recorder.finish(HistoryResult::Changed);
        release.join();
        QVERIFY(waited.elapsed() >= 250);
        QCOMPARE(recorder.warnings(), QStringList());
        QCOMPARE(store.load(Device).entries.size(), 1);
    }

    void nothingNotedSavesNothing()
    {
        HistoryRecorder recorder(settings(), Device);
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
            HistoryRecorder recorder(settings(keep), Device);
            recorder.noteBefore("APN", BeforeState::Value, QByteArray::number(i), "x");
            recorder.finish(HistoryResult::Changed);
        }
        const HistoryLoad load = HistoryStore(dir_.filePath("history")).load(Device);
        QCOMPARE(load.entries.size(), std::min(keep, applies));
        QCOMPARE(load.entries.last().value("APN")->before, QString::number(applies - 1));
    }

    void damagedFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut short") << QByteArray("{\"device\": \"x\", \"entries\": [");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        QTest::newRow("entry without values")
            << QByteArray("{\"entries\": [{\"id\": \"a\", \"time\": \"2026-01-01T00:00:00Z\", "
                          "\"result\": \"ok\"}]}");
        QTest::newRow("unknown result")
            << QByteArray("{\"entries\": [{\"id\": \"a\", \"time\": \"2026-01-01T00:00:00Z\", "
                          "\"result\": \"fine\", \"values\": []}]}");
        QTest::newRow("zero bytes") << QByteArray("\0\0\0", 3);
    }

    void damagedFileIsSetAside()
    {
        QFETCH(QByteArray, content);
        const HistoryStore store(dir_.filePath("history"));
        QDir().mkpath(dir_.filePath("history"));
        {
            QFile file(store.fileFor(Device));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore("APN", BeforeState::Missing, {}, "x");
        recorder.finish(HistoryResult::Changed);
        QCOMPARE(recorder.warnings().size(), 1);
        QVERIFY(recorder.warnings().first().contains("damaged"));
        const QStringList aside =
            QDir(dir_.filePath("history"))
                .entryList({QFileInfo(store.fileFor(Device)).fileName() + ".damaged-*"});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(dir_.filePath("history/" + aside.first())), content);
        QCOMPARE(store.load(Device).entries.size(), 1);
    }

    // An unwritable history does not stop the apply: it is a warning.
    void unwritableDirectoryIsAWarning()
    {
        QFile blocker(dir_.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        HistorySettings blocked = settings();
        blocked.directory = dir_.filePath("blocker/history");
        HistoryRecorder recorder(blocked, Device);
        recorder.noteBefore("APN", BeforeState::Value, "old", "new");
        recorder.saveBeforeWrite();
        recorder.finish(HistoryResult::Changed);
        QCOMPARE(recorder.warnings().size(), 1);
        QVERIFY(recorder.warnings().first().startsWith("history not kept: "));
    }

    void deviceNamesAgreeBetweenWindowAndCommandLine_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << "010. 01.002.003"
                                << "10.1.2.3:4370";
        QTest::newRow("plain") << "10.1.2.3"
                               << "10.1.2.3:4370";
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
