// SPDX-License-Identifier: GPL-3.0-or-later
// The carrier list reader on a fixture of our own (every element kind it
// keeps or passes over, and damaged files) and, for structure only, on the
// list that the package installs.

#include "carriers/AccessPointCatalog.h"
#include "carriers/AccessPointDatabase.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace profile;

namespace
{

const QString Fixture = QStringLiteral(QUILLON_APN_FIXTURE);

const AccessPointDatabase& fixture()
{
    static const AccessPointReadResult result = readAccessPointDatabaseFile(Fixture);
    if (!result.ok)
        qFatal("fixture not read: %s", qPrintable(result.error));
    return result.database;
}

const Provider* findProvider(const AccessPointDatabase& database, const QString& country,
                             const QString& name)
{
    if (const Country* found = database.country(country))
        for (const Provider& provider : found->providers)
            if (provider.name == name)
                return &provider;
    return nullptr;
}

// Every kept value of an access point in one comparable line.
QString describe(const AccessPoint& entry)
{
    return QStringList{entry.name,
                       entry.usage,
                       entry.plans.join(QLatin1Char('+')),
                       entry.userName,
                       entry.password,
                       entry.authentication,
                       entry.dnsServers.join(QLatin1Char('+'))}
        .join(QLatin1Char('|'));
}

AccessPointReadResult readBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readAccessPointDatabase(buffer);
}

} // namespace

class TestAccessPointDatabase : public QObject
{
    Q_OBJECT

  private slots:
    void keepsEveryAccessPointValue_data();
    void keepsEveryAccessPointValue();
    void keepsTheListsShapeAndOrder();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void readsTheInstalledList();
    void catalogReadsOnceAndSaysWhatIsWrong_data();
    void catalogReadsOnceAndSaysWhatIsWrong();
};

void TestAccessPointDatabase::keepsEveryAccessPointValue_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("apn");
    QTest::addColumn<QString>("expected"); // name|usage|plans|user|password|auth|dns

    QTest::newRow("full entry, unknown element inside")
        << "de"
        << "Telekom"
        << "internet.telekom"
        << "Telekom Internet|internet|postpaid|telekom|tm|chap|10.74.210.210+10.74.210.211";
    QTest::newRow("two plans") << "de"
                               << "Telekom"
                               << "internet.t-mobile"
                               << "Telekom Xtra|internet|prepaid+postpaid|t-mobile|tm||";
    QTest::newRow("mms") << "de"
                         << "Telekom"
                         << "mms.t-d1.de"
                         << "Telekom MMS|mms|||||";
    QTest::newRow("bare entry: no plan, no usage means internet") << "de"
                                                                  << "Vodafone"
                                                                  << "web.vodafone.de"
                                                                  << "|internet|||||";
    QTest::newRow("upper-case country code, pap")
        << "at"
        << "A1"
        << "A1.net"
        << "A1 Internet|internet|postpaid|ppp@a1plus.at|ppp|pap|";
    QTest::newRow("accents kept") << "re"
                                  << "Zeop Mobile"
                                  << "zeop.réunion"
                                  << "Zeop Internet|internet|||||";
    QTest::newRow("gsm beside cdma, entity in the name") << "us"
                                                         << "AT&T"
                                                         << "broadband"
                                                         << "Data Connect|internet|postpaid||||";
}

void TestAccessPointDatabase::keepsEveryAccessPointValue()
{
    QFETCH(QString, country);
    QFETCH(QString, provider);
    QFETCH(QString, apn);
    QFETCH(QString, expected);

    const Provider* found = findProvider(fixture(), country, provider);
    QVERIFY2(found, qPrintable(provider));
    const auto entry =
        std::find_if(found->accessPoints.cbegin(), found->accessPoints.cend(),
                     [&apn](const AccessPoint& candidate) { return candidate.apn == apn; });
    QVERIFY2(entry != found->accessPoints.cend(), qPrintable(apn));
    QCOMPARE(describe(*entry), expected);
}

void TestAccessPointDatabase::keepsTheListsShapeAndOrder()
{
    const AccessPointDatabase& database = fixture();
    QStringList countries;
    for (const Country& country : database.countries)
        countries << country.code + QLatin1Char('=') + country.name;
    QCOMPARE(countries,
             QStringList({"de=Germany", "at=Austria", "re=Réunion", "us=United States"}));
    // CDMA-only providers count as providers but bring no access point; the
    // entry without a value is dropped.
    QCOMPARE(database.providerCount(), 7);
    QCOMPARE(database.accessPointCount(), 9);
    QVERIFY(findProvider(database, "us", "Prairie CDMA")->accessPoints.isEmpty());
    QVERIFY(findProvider(database, "at", "A1")->accessPoints.size() == 1);

    const Provider* telekom = findProvider(database, "de", "Telekom");
    QStringList apns;
    for (const AccessPoint& entry : telekom->accessPoints)
        apns << entry.apn;
    QCOMPARE(apns, QStringList({"internet.telekom", "internet.t-mobile", "mms.t-d1.de"}));
    QCOMPARE(telekom->networks.size(), 2);
    QCOMPARE(telekom->networks[1].mcc + "/" + telekom->networks[1].mnc, QString("262/06"));

    // The untagged name is the provider's name even when a localised one comes first.
    const Provider* vodafone = findProvider(database, "de", "Vodafone");
    QVERIFY(vodafone);
    QCOMPARE(vodafone->otherNames, QStringList({"Vodafone Mobilfunk"}));
}

void TestAccessPointDatabase::refusesDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray head = "<?xml version=\"1.0\"?>\n<serviceproviders format=\"2.0\">\n";
    QTest::newRow("mismatched end tag")
        << head + "<country code=\"de\">\n<name>Germany</name>\n</provider>\n</serviceproviders>\n"
        << qint64(5) << "tag mismatch";
    QTest::newRow("cut off") << head + "<country code=\"de\">\n<provider><name>Tele" << qint64(4)
                             << "Premature end of document";
    QTest::newRow("markup inside a text value")
        << head +
               "<country code=\"de\"><provider><gsm>\n<apn value=\"a\">\n<username>x<b/></username>"
               "</apn></gsm></provider></country></serviceproviders>\n"
        << qint64(5) << "Expected character data";
    QTest::newRow("empty file") << QByteArray() << qint64(1) << "Premature end of document";
    QTest::newRow("another kind of file")
        << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>") << qint64(2)
        << "not a carrier list";
    QTest::newRow("another format")
        << QByteArray(
               "<?xml version=\"1.0\"?>\n<serviceproviders format=\"3.0\"><country code=\"de\"/>"
               "</serviceproviders>")
        << qint64(2) << "format \"3.0\"";
}

void TestAccessPointDatabase::refusesDamagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, line);
    QFETCH(QString, reason);

    const AccessPointReadResult result = readBytes(bytes);
    QVERIFY(!result.ok);
    QCOMPARE(result.errorLine, line);
    QVERIFY2(result.error.contains(reason, Qt::CaseInsensitive), qPrintable(result.error));
    QVERIFY2(result.error.startsWith(QStringLiteral("line %1:").arg(line)),
             qPrintable(result.error));
    // Nothing of a damaged list is used, not even what came before the damage.
    QVERIFY(result.database.countries.isEmpty());
}

void TestAccessPointDatabase::readsTheInstalledList()
{
    const QString path = QStringLiteral(QUILLON_APN_DATABASE);
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable("mobile-broadband-provider-info is not installed (" + path + ")"));

    const AccessPointReadResult result = readAccessPointDatabaseFile(path);
    QVERIFY2(result.ok, qPrintable(result.error));
    const AccessPointDatabase& database = result.database;
    QVERIFY(database.countries.size() > 100);
    QVERIFY(database.providerCount() > 500);
    QVERIFY(database.accessPointCount() > 1000);

    QSet<QString> codes;
    QSet<QString> networks;
    for (const Country& country : database.countries) {
        QCOMPARE(country.code.size(), 2);
        QVERIFY(!country.name.isEmpty());
        codes << country.code;
        for (const Provider& provider : country.providers) {
            QVERIFY2(!provider.name.isEmpty(), qPrintable(country.code));
            for (const NetworkCode& network : provider.networks)
                networks << network.mcc + "/" + network.mnc;
            for (const AccessPoint& entry : provider.accessPoints) {
                QVERIFY2(!entry.apn.isEmpty(), qPrintable(provider.name));
                QVERIFY2(!entry.usage.isEmpty(), qPrintable(entry.apn));
            }
        }
    }
    for (const char* code : {"de", "gb", "us", "fr", "br", "in"})
        QVERIFY2(codes.contains(QLatin1String(code)), code);
    for (const char* network : {"262/01", "234/15", "310/410", "208/01"})
        QVERIFY2(networks.contains(QLatin1String(network)), network);
}

void TestAccessPointDatabase::catalogReadsOnceAndSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("list");      // "fixture", "missing" or "damaged"
    QTest::addColumn<QByteArray>("pcFile"); // null: none
    QTest::addColumn<bool>("available");    // before and after the read
    QTest::addColumn<QString>("problem");   // part of the text, empty for none
    QTest::addColumn<QString>("summary");

    const QByteArray pc = "prefix=/usr\nName: mobile-broadband-provider-info\nVersion: 20230416\n";
    QTest::newRow("good list, version from its pkg-config file")
        << "fixture" << pc << true << ""
        << "mobile-broadband-provider-info 20230416: 4 countries, 7 providers";
    QTest::newRow("good list, no pkg-config file: the build's version")
        << "fixture" << QByteArray() << true << ""
        << "mobile-broadband-provider-info 19990101: 4 countries, 7 providers";
    QTest::newRow("missing list")
        << "missing" << pc << false
        << "is missing: install the package mobile-broadband-provider-info"
        << "mobile-broadband-provider-info 20230416: 0 countries, 0 providers";
    QTest::newRow("damaged list")
        << "damaged" << pc << false << "damaged list.xml line 2: "
        << "mobile-broadband-provider-info 20230416: 0 countries, 0 providers";
}

void TestAccessPointDatabase::catalogReadsOnceAndSaysWhatIsWrong()
{
    QFETCH(QString, list);
    QFETCH(QByteArray, pcFile);
    QFETCH(bool, available);
    QFETCH(QString, problem);
    QFETCH(QString, summary);

    QTemporaryDir dir;
    QString path = dir.filePath(list + " list.xml");
    if (list == "fixture") {
        path = Fixture;
    } else if (list == "damaged") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<serviceproviders format=\"2.0\">\n<country></serviceproviders>\n");
    }
    const QString pcPath = dir.filePath("mobile-broadband-provider-info.pc");
    if (!pcFile.isNull()) {
        QFile file(pcPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pcFile);
    }

    AccessPointCatalog catalog(path, pcPath, QStringLiteral("19990101"));
    QCOMPARE(catalog.available(), available || list == "damaged"); // damage shows only when read
    QVERIFY(!catalog.loaded());
    const AccessPointReadResult& first = catalog.load();
    QCOMPARE(&catalog.load(), &first);
    QCOMPARE(first.ok, available);
    QCOMPARE(catalog.available(), available);
    QVERIFY2(problem.isEmpty() ? catalog.problem().isEmpty() : catalog.problem().contains(problem),
             qPrintable(catalog.problem()));
    QCOMPARE(catalog.summary(), summary);
    // The search is made once, over the one list read.
    QCOMPARE(&catalog.search(), &catalog.search());
    QCOMPARE(catalog.search().find({}).isEmpty(), !available);
}

QTEST_GUILESS_MAIN(TestAccessPointDatabase)
#include "tst_accesspointdatabase.moc"
