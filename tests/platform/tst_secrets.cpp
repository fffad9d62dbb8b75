#include "platform/Errors.h"
#include "platform/Secrets.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace platform;

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int modeOf(const QString& path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace

class TestSecrets : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void roundTrip_data();
    void roundTrip();
    void keyFileIsPrivateAndKept();
    void revealWithoutSecret_data();
    void revealWithoutSecret();
    void damagedKeyFileIsNotReplaced();

private:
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
}

void TestSecrets::roundTrip()
{
    QFETCH(QString, clear);

    const SecretStore store(keyPath(QStringLiteral("round")));
    const QString stored = store.protect(clear);

    QVERIFY(stored.startsWith(SecretStore::marker()));
    if (clear.size() > 4)
        QVERIFY(!stored.contains(clear));
    QVERIFY(stored != store.protect(clear)); // a fresh nonce every time
    QCOMPARE(store.reveal(stored), clear);
}

void TestSecrets::keyFileIsPrivateAndKept()
{
    const QString path = dir_.filePath(QStringLiteral("fresh/nested/secret.key"));
    const SecretStore store(path);
    const QString stored = store.protect(QStringLiteral("one"));

    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(QFileInfo(path).absolutePath()), 0700);
    const QByteArray key = contentsOf(path);
    QCOMPARE(key.size(), 32);

    store.protect(QStringLiteral("two"));
    QCOMPARE(contentsOf(path), key);
    QCOMPARE(SecretStore(path).reveal(stored), QStringLiteral("one"));
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("secret.key")});
}

void TestSecrets::revealWithoutSecret_data()
{
    QTest::addColumn<QString>("stored"); // "<good>" stands for a properly protected "secret"
    QTest::addColumn<QString>("reader"); // key file the reader uses
    QTest::addColumn<QString>("expected");

    QTest::newRow("clear value from an older file") << "1234"
                                                    << "writer"
                                                    << "1234";
    QTest::newRow("empty value") << ""
                                 << "writer"
                                 << "";
    QTest::newRow("same key") << "<good>"
                              << "writer"
                              << "secret";
    QTest::newRow("other key") << "<good>"
                               << "other"
                               << "";
    QTest::newRow("missing key file") << "<good>"
                                      << "none"
                                      << "";
    QTest::newRow("damaged base64") << "qsb1:%%%%"
                                    << "writer"
                                    << "";
    QTest::newRow("too short") << "qsb1:AAAA"
                               << "writer"
                               << "";
    QTest::newRow("marker only") << "qsb1:"
                                 << "writer"
                                 << "";
    QTest::newRow("tampered") << "<tampered>"
                              << "writer"
                              << "";
    QTest::newRow("truncated") << "<truncated>"
                               << "writer"
                               << "";
}

void TestSecrets::revealWithoutSecret()
{
    QFETCH(QString, stored);
    QFETCH(QString, reader);
    QFETCH(QString, expected);

    const SecretStore writer(keyPath(QStringLiteral("writer")));
    SecretStore(keyPath(QStringLiteral("other"))).protect(QString());
    const QString good = writer.protect(QStringLiteral("secret"));
    if (stored == QLatin1String("<good>"))
        stored = good;
    if (stored == QLatin1String("<tampered>")) {
        stored = good;
        QChar& inBox = stored[SecretStore::marker().size() + 40]; // past the nonce
        inBox = inBox == u'A' ? u'B' : u'A';
    }
    if (stored == QLatin1String("<truncated>"))
        stored = good.left(good.size() - 8);

    QCOMPARE(SecretStore(keyPath(reader)).reveal(stored), expected);
}

void TestSecrets::damagedKeyFileIsNotReplaced()
{
    const QString path = keyPath(QStringLiteral("damaged"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("too short");
    }

    QVERIFY_THROWS_EXCEPTION(WriteError, SecretStore(path).protect(QStringLiteral("x")));
    QCOMPARE(contentsOf(path), QByteArray("too short"));
}

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
