// SPDX-License-Identifier: GPL-3.0-or-later
// The history on disk without a device: what a recorder saves and when, the
// entries kept per device, private files, protected secrets, and damaged
// files set aside rather than fatal.

#include "platform/Secrets.h"
#include "profile/HistoryRecorder.h"
#include "profile/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Checks the history by writing it with a HistoryRecorder and reading it back with a separate
// HistoryStore on the same directory, so that what is compared has really been on disk. A recorder
// stands for one apply: values are noted first, the entry may be saved before the device is
// written, and finish() closes it with a result. The tests share one temporary directory, and
// init() clears the history in it before each of them.
const QByteArray Secret = "Very-Secret-1234";
const QString Device = QStringLiteral("127.0.0.1:4370");

// An empty result stands both for an empty file and for one that cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class HistoryStoreTest : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    // The key file lies beside the history directory, not in it, so clearing the history leaves
    // the key in place.
    HistorySettings settings(int keep = DefaultHistoryKeep) const
    {
        return {dir_.filePath("history"), keep, dir_.filePath("secret.key"), "test"};
    }

  private slots:
    // Qt Test calls this before every test function and every data row; without it, entries of an
    // earlier row would be counted in the next.
    void init() { QDir(dir_.filePath("history")).removeRecursively(); }

    // The entry is on disk, result unknown, before the first write; the
    // finish completes the same entry rather than adding one.
    void savesBeforeTheWriteAndCompletesTheSameEntry()
    {
        HistoryRecorder recorder(settings(), Device);
        recorder.noteBefore("APN", BeforeState::Value, "old", "new");
        recorder.noteBefore("ModemPassword", BeforeState::Value, Secret, "Other-Secret-99");
        // A second note for the same key must not replace the first: the value before the apply is
        // "old", not the "retry" seen later.
        recorder.noteBefore("APN", BeforeState::Value, "retry", "new");
        recorder.saveBeforeWrite();
        const HistoryStore store(dir_.filePath("history"));
        HistoryLoad load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        // If the program stopped during the write, this entry would remain and say that the
        // outcome is not known.
        QCOMPARE(load.entries.first().result, HistoryResult::Unknown);
        QCOMPARE(load.entries.first().value("APN")->before, QString("old"));

        recorder.finish(HistoryResult::Failed, {"ModemPassword"});
        load = store.load(Device);
        QCOMPARE(load.entries.size(), 1);
        QCOMPARE(load.entries.first().result, HistoryResult::Failed);
        QCOMPARE(load.entries.first().failedKeys, QStringList{"ModemPassword"});

        // The recorder was not told that this value is secret; it has to know that from the key's
        // name.
        const HistoryValue* password = load.entries.first().value("ModemPassword");
        QVERIFY(password->secret && password->changed);
        // A second SecretStore on the same key file can reveal the value, so the protection does
        // not depend on the recorder's memory.
        const platform::SecretStore secrets(dir_.filePath("secret.key"));
        QCOMPARE(secrets.tryReveal(password->before), std::optional<QString>(QString(Secret)));
        const QString file = store.fileFor(Device);
        QVERIFY(!readAll(file).contains(Secret));
        QVERIFY(!readAll(file).contains("Other-Secret-99"));
        // Masks out the owner's read and write bits, which Qt reports under both User and Owner;
        // anything left over, even an execute bit, fails the check.
        QCOMPARE(QFileInfo(file).permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
        // The owner's execute bit is not tested here because a directory needs it to be entered.
        QCOMPARE(QFileInfo(dir_.filePath("history")).permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());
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
        QCOMPARE(readAll(store.fileFor(Device)).contains("before-7"), !secret);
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
            // A new recorder for each round makes each one an apply of its own. finish() is called
            // without saveBeforeWrite(), so it must be able to add the entry by itself.
            HistoryRecorder recorder(settings(keep), Device);
            recorder.noteBefore("APN", BeforeState::Value, QByteArray::number(i), "x");
            recorder.finish(HistoryResult::Changed);
        }
        const HistoryLoad load = HistoryStore(dir_.filePath("history")).load(Device);
        QCOMPARE(load.entries.size(), std::min(keep, applies));
        // Entries run from oldest to newest. With 3 kept of 7 applies, the values 4, 5 and 6
        // remain and the last is "6".
        QCOMPARE(load.entries.last().value("APN")->before, QString::number(applies - 1));
    }

    void damagedFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut short") << QByteArray("{\"device\": \"x\", \"entries\": [");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        // Valid JSON, yet one entry that lacks a part condemns the whole file.
        QTest::newRow("entry without values")
            << QByteArray("{\"entries\": [{\"id\": \"a\", \"time\": \"2026-01-01T00:00:00Z\", "
                          "\"result\": \"ok\"}]}");
        QTest::newRow("unknown result")
            << QByteArray("{\"entries\": [{\"id\": \"a\", \"time\": \"2026-01-01T00:00:00Z\", "
                          "\"result\": \"fine\", \"values\": []}]}");
        // The length is given because the constructor would otherwise stop at the first zero byte
        // and yield an empty array.
        QTest::newRow("zero bytes") << QByteArray("\0\0\0", 3);
    }

    void damagedFileIsSetAside()
    {
        QFETCH(QByteArray, content);
        const HistoryStore store(dir_.filePath("history"));
        // init() has removed the directory and the store has not written yet, so it must be made
        // before the file can be opened.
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
        // The old content is kept byte for byte under the new name, so it can still be examined.
        QCOMPARE(readAll(dir_.filePath("history/" + aside.first())), content);
        // The history starts afresh with only the entry just recorded.
        QCOMPARE(store.load(Device).entries.size(), 1);
    }

    // An unwritable history does not stop the apply: it is a warning.
    void unwritableDirectoryIsAWarning()
    {
        // A plain file where a parent directory is needed makes creation fail whatever the user's
        // rights, where permission bits would not stop root.
        QFile blocker(dir_.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        HistorySettings blocked = settings();
        blocked.directory = dir_.filePath("blocker/history");
        HistoryRecorder recorder(blocked, Device);
        recorder.noteBefore("APN", BeforeState::Value, "old", "new");
        recorder.saveBeforeWrite();
        recorder.finish(HistoryResult::Changed);
        // Both the early save and the finish run into the obstacle, but the user is told once.
        QCOMPARE(recorder.warnings().size(), 1);
        QVERIFY(recorder.warnings().first().startsWith("history not kept: "));
    }

    void deviceNamesAgreeBetweenWindowAndCommandLine_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");
        // Blanks and leading zeros go, and the parts are read as decimal: "010" becomes 10, not
        // the octal 8.
        QTest::newRow("padded") << "010. 01.002.003"
                                << "10.1.2.3:4370";
        QTest::newRow("plain") << "10.1.2.3"
                               << "10.1.2.3:4370";
        // A host name is not an address to be tidied, so it passes unchanged and only gains the
        // port.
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
