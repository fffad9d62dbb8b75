// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Secrets.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace
{

// Tests SecretStore against real key files in temporary directories: protect() and reveal() round
// trips, the key file's contents and permissions, and what becomes of a key file the store will
// not use. The helpers read raw bytes and mode bits, so the tests can tell whether a key was kept,
// replaced or moved. contentsOf() gives an empty array when a file can't be opened. The stores are
// created afresh on the same paths, so state passes from one to the next only through the files.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the permission bits, or -1 on failure, which equals no real mode. stat() follows
// symbolic links, so a link has to be looked for separately.
int modeOf(const QString& path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// How the key file at the store's path is spoiled before the store uses it.
enum class KeyFault {
    None,
    Empty,
    TooShort,
    TooLong,
    SymbolicLink,
    Fifo,
    Directory,
    GroupReadable,
    OthersReadable,
    OtherOwner,
};

} // namespace

Q_DECLARE_METATYPE(KeyFault)

class TestSecrets : public QObject
{
    Q_OBJECT

  private slots:
    // The directory is shared by the tests and rows of this class, so a key made in one row is
    // still there in the next.
    void init() { QVERIFY(dir_.isValid()); }

    void roundTrip_data();
    void roundTrip();
    void keyFileIsPrivateAndKept();
    void revealWithoutSecret_data();
    void revealWithoutSecret();
    void untrustedKeyFile_data();
    void untrustedKeyFile();
    void setAsideKeysAreKeptAndTried();

  private:
    // Gives each name a directory of its own, such as "writer/secret.key", so that stores with
    // different names never share a key.
    QString keyPath(const QString& name) const { return dir_.filePath(name + "/secret.key"); }

    QTemporaryDir dir_;
};

void TestSecrets::roundTrip_data()
{
    QTest::addColumn<QString>("clear");

    QTest::newRow("empty") << "";
    QTest::newRow("ascii") << "Pa55word";
    QTest::newRow("non-ASCII") << QStringLiteral("p\u00e4ss \u5bc6\u7801");
    QTest::newRow("looks protected") << "qsb1:AAAA";
    QTest::newRow("long") << QString(3000, u'z');
    QTest::newRow("begins with U+FEFF") << QStringLiteral("\ufeffpass");
}

void TestSecrets::roundTrip()
{
    QFETCH(QString, clear);

    const SecretStore store(keyPath(QStringLiteral("round")));
    const QString stored = store.protect(clear);

    QVERIFY(stored.startsWith(SecretStore::marker()));
    // Every string contains the empty one, and a very short text could turn up in the encoded
    // output by chance, so only longer texts are checked.
    if (clear.size() > 4)
        QVERIFY(!stored.contains(clear));
    QVERIFY(stored != store.protect(clear)); // a fresh nonce every time
    QCOMPARE(store.reveal(stored), clear);
}

void TestSecrets::keyFileIsPrivateAndKept()
{
    // Neither "fresh" nor "nested" exists yet, so the store has to create the directories as well
    // as the key.
    const QString path = dir_.filePath(QStringLiteral("fresh/nested/secret.key"));
    const SecretStore store(path);
    const QString stored = store.protect(QStringLiteral("one"));

    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(QFileInfo(path).absolutePath()), 0700);
    const QByteArray key = contentsOf(path);
    QCOMPARE(key.size(), 32);

    // A second protect() must reuse the key on disk; a new one would make the first value
    // unreadable.
    store.protect(QStringLiteral("two"));
    QCOMPARE(contentsOf(path), key);
    // A new store object has nothing in memory, so success here proves that the key is read back
    // from the file.
    QCOMPARE(SecretStore(path).reveal(stored), QStringLiteral("one"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
    // the test.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("secret.key")});
}

void TestSecrets::revealWithoutSecret_data()
{
    QTest::addColumn<QString>("stored"); // "<good>" stands for a properly protected "secret"
    QTest::addColumn<QString>("reader"); // key file the reader uses
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("readable"); // false: tryReveal() gives no value at all

    // A value without the marker is handed back as it stands and counts as readable.
    QTest::newRow("clear value from an older file") << "1234"
                                                    << "writer"
                                                    << "1234" << true;
    QTest::newRow("empty value") << ""
                                 << "writer"
                                 << "" << true;
    QTest::newRow("same key") << "<good>"
                              << "writer"
                              << "secret" << true;
    QTest::newRow("empty secret") << "<good empty>"
                                  << "writer"
                                  << "" << true;
    QTest::newRow("other key") << "<good>"
                               << "other"
                               << "" << false;
    QTest::newRow("missing key file") << "<good>"
                                      << "none"
                                      << "" << false;
    QTest::newRow("damaged base64") << "qsb1:%%%%"
                                    << "writer"
                                    << "" << false;
    // Four base64 characters decode to just three bytes.
    QTest::newRow("too short") << "qsb1:AAAA"
                               << "writer"
                               << "" << false;
    QTest::newRow("marker only") << "qsb1:"
                                 << "writer"
                                 << "" << false;
    QTest::newRow("tampered") << "<tampered>"
                              << "writer"
                              << "" << false;
    QTest::newRow("truncated") << "<truncated>"
                               << "writer"
                               << "" << false;
}

void TestSecrets::revealWithoutSecret()
{
    QFETCH(QString, stored);
    QFETCH(QString, reader);
    QFETCH(QString, expected);
    QFETCH(bool, readable);

    const SecretStore writer(keyPath(QStringLiteral("writer")));
    // The result is dropped on purpose: the call is made to create the "other" key file. Without
    // it the "other key" row would only repeat the case of a missing file.
    SecretStore(keyPath(QStringLiteral("other"))).protect(QString());
    const QString good = writer.protect(QStringLiteral("secret"));
    if (stored == QLatin1String("<good>"))
        stored = good;
    if (stored == QLatin1String("<good empty>"))
        stored = writer.protect(QString());
    if (stored == QLatin1String("<tampered>")) {
        stored = good;
        // Forty base64 characters stand for 30 bytes, so the changed character alters data from
        // byte 30 on.
        QChar& inBox = stored[SecretStore::marker().size() + 40]; // past the nonce
        // Swapping between A and B makes sure the character really changes, whatever it was.
        inBox = inBox == u'A' ? u'B' : u'A';
    }
    // Eight characters are two whole base64 groups, so the cut does not leave a broken group
    // behind; the value must be refused for what it lacks.
    if (stored == QLatin1String("<truncated>"))
        stored = good.left(good.size() - 8);

    const SecretStore store(keyPath(reader));
    // reveal() gives an empty string both for an empty secret and for an unreadable one. Only
    // tryReveal() tells the two apart, so both are checked.
    QCOMPARE(store.reveal(stored), expected);
    const std::optional<QString> revealed = store.tryReveal(stored);
    QCOMPARE(revealed.has_value(), readable);
    if (readable)
        QCOMPARE(*revealed, expected);
}

void TestSecrets::untrustedKeyFile_data()
{
    QTest::addColumn<KeyFault>("fault");

    QTest::newRow("good key file") << KeyFault::None;
    QTest::newRow("empty") << KeyFault::Empty;
    QTest::newRow("too short") << KeyFault::TooShort;
    QTest::newRow("too long") << KeyFault::TooLong;
    QTest::newRow("symbolic link to a good key") << KeyFault::SymbolicLink;
    QTest::newRow("FIFO") << KeyFault::Fifo;
    QTest::newRow("directory") << KeyFault::Directory;
    QTest::newRow("group may read") << KeyFault::GroupReadable;
    QTest::newRow("others may read") << KeyFault::OthersReadable;
    QTest::newRow("owned by another user") << KeyFault::OtherOwner;
}

// A key file that is not the user's own private 32-byte file opens nothing;
// protecting a value then sets it aside, untouched, and starts a new key.
void TestSecrets::untrustedKeyFile()
{
    QFETCH(KeyFault, fault);

    if (fault == KeyFault::OtherOwner && geteuid() != 0)
        QSKIP("only root can give a file to another user");

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("secret.key"));
    const QString aside = SecretStore::setAsideFile(path);
    // The key is made elsewhere and its bytes are copied to the path. In the rows about mode and
    // owner the bytes are thus right, and a refusal can only come from the file's attributes.
    const QString goodKey = home.filePath(QStringLiteral("good.key"));
    const QString stored = SecretStore(goodKey).protect(QStringLiteral("secret"));
    const QByteArray key = contentsOf(goodKey);

    const QByteArray encodedPath = QFile::encodeName(path);
    // chmod() comes after the write so that the umask has no say in the final mode. A failed check
    // in here leaves only the lambda, not the test.
    const auto writeKey = [&](const QByteArray& bytes, int mode) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QCOMPARE(::chmod(encodedPath.constData(), mode_t(mode)), 0);
    };
    switch (fault) {
    case KeyFault::None:
        writeKey(key, 0600);
        break;
    case KeyFault::Empty:
        writeKey(QByteArray(), 0600);
        break;
    case KeyFault::TooShort:
        // One byte less than the 32 of a key; the next case has one byte more.
        writeKey(key.left(31), 0600);
        break;
    case KeyFault::TooLong:
        writeKey(key + '\n', 0600);
        break;
    case KeyFault::SymbolicLink:
        QVERIFY(QFile::link(goodKey, path));
        break;
    case KeyFault::Fifo:
        // Opening a FIFO for reading normally waits for a writer, so a store that simply opened
        // the path would hang in this row.
        QCOMPARE(::mkfifo(encodedPath.constData(), 0600), 0);
        break;
    case KeyFault::Directory:
        QVERIFY(QDir().mkdir(path));
        break;
    case KeyFault::GroupReadable:
        writeKey(key, 0640);
        break;
    case KeyFault::OthersReadable:
        writeKey(key, 0604);
        break;
    case KeyFault::OtherOwner:
        writeKey(key, 0600);
        // This row runs as root only, so any owner but user 0 counts as another user.
        QCOMPARE(::chown(encodedPath.constData(), 65534, 65534), 0);
        break;
    }
    // Stops here if a check inside writeKey failed, since the file would not be in the state the
    // row describes.
    if (QTest::currentTestFailed())
        return;
    const bool trusted = fault == KeyFault::None;

    // Reading has to come before protect(), which puts a new key at the path and so ends the fault
    // under test.
    const SecretStore store(path);
    const std::optional<QString> revealed = store.tryReveal(stored);
    QCOMPARE(revealed.has_value(), trusted);
    if (trusted)
        QCOMPARE(*revealed, QStringLiteral("secret"));

    const QString fresh = store.protect(QStringLiteral("new secret"));
    QCOMPARE(store.tryReveal(fresh), std::optional<QString>(QStringLiteral("new secret")));
    QCOMPARE(modeOf(path), 0600);
    // isFile() follows links and would accept a link to a regular file, hence the second
    // condition.
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    QCOMPARE(contentsOf(path).size(), 32);
    QCOMPARE(contentsOf(path) == key, trusted);
    // exists() follows links as well, so isSymLink() is asked too, to count a link whatever its
    // target.
    QCOMPARE(QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(), !trusted);
    QCOMPARE(contentsOf(goodKey), key); // a link's target is never touched
    // The link itself must have been moved, not the key it points to.
    if (fault == KeyFault::SymbolicLink)
        QCOMPARE(QFileInfo(aside).symLinkTarget(), goodKey);
    // Only the file type is checked here; reading a FIFO's contents could block.
    if (fault == KeyFault::Fifo)
        QVERIFY(QFileInfo(aside).isFile() == false && QFileInfo::exists(aside));
    if (fault == KeyFault::TooShort)
        QCOMPARE(contentsOf(aside), key.left(31));
    if (fault == KeyFault::OthersReadable)
        QCOMPARE(contentsOf(aside), key);
}

// A run under another identity (sudo -E) finds the user's key unusable and
// sets it aside; the next normal run finds that identity's key unusable and
// sets it aside too. The user's first key must survive both, and a password
// saved with it must still open.
void TestSecrets::setAsideKeysAreKeptAndTried()
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("secret.key"));
    // The first key set aside gets ".bad"; with that name taken, the second gets ".bad.1".
    const QString firstAside = path + QStringLiteral(".bad");
    const QString secondAside = path + QStringLiteral(".bad.1");
    // Another owner's key is one this user cannot trust; here it is one
    // others may read, which the store treats alike.
    const auto foreign = [&](const QString& file) {
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    };

    const QString savedFirst = SecretStore(path).protect(QStringLiteral("first"));
    const QByteArray userKey = contentsOf(path);

    foreign(path); // the run under sudo sees the user's key as not its own
    const QString savedUnderSudo = SecretStore(path).protect(QStringLiteral("second"));
    // The file was moved with its 0644 mode. Unless that is undone, the store would refuse this
    // key in the last checks. The key made under sudo keeps 0644, which is why its value stays
    // shut.
    QCOMPARE(::chmod(QFile::encodeName(firstAside).constData(), 0600), 0); // the user's own
    const QByteArray sudoKey = contentsOf(path);

    foreign(path); // the normal run sees the key made under sudo as not its own
    const QString savedAfter = SecretStore(path).protect(QStringLiteral("third"));

    QCOMPARE(contentsOf(firstAside), userKey);
    QCOMPARE(contentsOf(secondAside), sudoKey);
    // The latest key set aside is listed first.
    QCOMPARE(SecretStore::setAsideFiles(path), (QStringList{secondAside, firstAside}));
    // The third run must make a new key, not bring back one of those set aside.
    QVERIFY(contentsOf(path) != userKey && contentsOf(path) != sudoKey);

    const SecretStore store(path);
    // The path now holds the third key, so this value can open only through the key in the ".bad"
    // file.
    QCOMPARE(store.tryReveal(savedFirst), std::optional<QString>(QStringLiteral("first")));
    QCOMPARE(store.tryReveal(savedAfter), std::optional<QString>(QStringLiteral("third")));
    // The key made under sudo is not the user's to trust: its value stays shut.
    QCOMPARE(store.tryReveal(savedUnderSudo), std::nullopt);
}

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
