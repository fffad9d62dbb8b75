// SPDX-License-Identifier: GPL-3.0-or-later
// Searching the carrier list as the user types, on the fixture list: which
// entries a query finds and which comes first.

#include "apn_fixture.h"

#include "carriers/AccessPointSearch.h"

#include <QTest>

using namespace profile;
using quillon::testing::fixtureCarrierList;

// Checks what a query finds in a carrier list and in which order, by comparing the grouped result
// of AccessPointSearch::find with counts, a first hit and a group layout. Qt Test runs a slot
// ending in _data first and then its partner once for each row, so column names and types there
// must match the QFETCH lines here. Most expectations are totals over the shared fixture list, so
// a change to that list changes them too; the own-name test builds a small list of its own
// instead.
class TestAccessPointSearch : public QObject
{
    Q_OBJECT

  private slots:
    void findsAndOrders_data();
    void findsAndOrders();
    void keepsGroupsTogether();
    void foldsCaseAndAccents_data();
    void foldsCaseAndAccents();
    void findsACountryByItsOwnName_data();
    void findsACountryByItsOwnName();
};

void TestAccessPointSearch::findsAndOrders_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("others");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("firstHit"); // country/provider/apn, empty for none
    QTest::addColumn<int>("hits");

    const QStringList none;
    // Seven is one entry for at, three for de, two for re and one for us; with the others switched
    // on, Telekom and Zeop Mobile gain one each, which makes nine.
    QTest::newRow("no query: every internet entry, countries by name")
        << "" << false << none << "at/A1/A1.net" << 7;
    QTest::newRow("no query, with the others") << "" << true << none << "at/A1/A1.net" << 9;
    QTest::newRow("own country first")
        << "" << false << QStringList{"us"} << "us/AT&T/broadband" << 7;
    // A preferred code that the list lacks is passed over, so "re" moves up to first place and the
    // count stays at seven.
    QTest::newRow("unknown own country, then the last used")
        << "" << false << QStringList{"xx", "re"} << "re/Orange Réunion/orangerun" << 7;
    QTest::newRow("provider name")
        << "telekom" << false << none << "de/Telekom/internet.telekom" << 2;
    // Case and the doubled space must not matter, and both words have to match the same entry:
    // "telekom" alone finds two, "xtra" narrows them to one.
    QTest::newRow("two words, plan name and case")
        << "TELEKOM  xtra" << false << none << "de/Telekom/internet.t-mobile" << 1;
    QTest::newRow("country name without its accent")
        << "reunion" << false << none << "re/Orange Réunion/orangerun" << 2;
    QTest::newRow("middle of an APN")
        << "t-mob" << false << none << "de/Telekom/internet.t-mobile" << 1;
    QTest::newRow("middle of several fields") << "net" << false << none << "at/A1/A1.net" << 4;
    QTest::newRow("mms hidden by default") << "t-d1" << false << none << "" << 0;
    QTest::newRow("mms shown with the others")
        << "t-d1" << true << none << "de/Telekom/mms.t-d1.de" << 1;
    QTest::newRow("provider's name in another language")
        << "mobilfunk" << false << none << "de/Vodafone/web.vodafone.de" << 1;
    // Three is Telekom's two internet entries plus Vodafone's one; the mms entry stays out because
    // the others are off.
    QTest::newRow("country by its own name")
        << "deutschland" << false << none << "de/Telekom/internet.telekom" << 3;
    QTest::newRow("country and provider")
        << "germany voda" << false << none << "de/Vodafone/web.vodafone.de" << 1;
    // Would find Telekom's entries if the fields were joined without a separator before matching.
    QTest::newRow("a word never spans two fields") << "germanytelekom" << false << none << "" << 0;
    QTest::newRow("preferred country first within a search")
        << "mobile" << false << QStringList{"re"} << "re/Orange Réunion/orangerun" << 3;
    QTest::newRow("nothing") << "vodafone uk" << true << none << "" << 0;
}

void TestAccessPointSearch::findsAndOrders()
{
    QFETCH(QString, query);
    QFETCH(bool, others);
    QFETCH(QStringList, preferred);
    QFETCH(QString, firstHit);
    QFETCH(int, hits);

    const AccessPointSearch search(fixtureCarrierList());
    const QList<CountryHits> found = search.find({query, others, preferred});
    int count = 0;
    for (const CountryHits& country : found)
        for (const ProviderHits& provider : country.providers)
            count += int(provider.accessPoints.size());
    QCOMPARE(count, hits);
    QString first;
    // With no hit the string stays null, which QCOMPARE treats as equal to the row's empty text.
    // Otherwise first() needs a non-empty list at each level, so find must not return a country or
    // provider without entries.
    if (!found.isEmpty()) {
        const CountryHits& country = found.first();
        const ProviderHits& provider = country.providers.first();
        first = QStringList{country.country->code, provider.provider->name,
                            provider.accessPoints.first()->apn}
                    .join(QLatin1Char('/'));
    }
    QCOMPARE(first, firstHit);
}

void TestAccessPointSearch::keepsGroupsTogether()
{
    const AccessPointSearch search(fixtureCarrierList());
    const QList<CountryHits> found = search.find({QString(), true, {"re"}});
    QStringList shape;
    for (const CountryHits& country : found) {
        QStringList providers;
        for (const ProviderHits& provider : country.providers)
            providers << QStringLiteral("%1:%2")
                             .arg(provider.provider->name)
                             .arg(provider.accessPoints.size());
        // Gives one text per country, such as "at(A1:1)", so a single comparison covers the order
        // of countries and providers as well as the sizes. A country split into two groups would
        // show up as an extra element.
        shape << country.country->code + "(" + providers.join(",") + ")";
    }
    // Countries without a single access point (or providers with CDMA only) are left out.
    QCOMPARE(shape, QStringList({"re(Orange Réunion:1,Zeop Mobile:2)", "at(A1:1)",
                                 "de(Telekom:3,Vodafone:1)", "us(AT&T:1)"}));
}

void TestAccessPointSearch::foldsCaseAndAccents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("acute") << "Réunion"
                           << "reunion";
    QTest::newRow("umlaut and ring") << "ÖSTERREICH Åland"
                                     << "osterreich aland";
    QTest::newRow("cedilla and tilde") << "Curaçao São Tomé"
                                       << "curacao sao tome";
    QTest::newRow("cyrillic: case folded, the breve dropped like any accent") << "БИЛАЙН"
                                                                              << "билаин";
}

void TestAccessPointSearch::foldsCaseAndAccents()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldForSearch(text), folded);
}

void TestAccessPointSearch::findsACountryByItsOwnName_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("country");
    QTest::newRow("Deutschland") << "Deutschland"
                                 << "de";
    QTest::newRow("España, as typed") << "España"
                                      << "es";
    QTest::newRow("espana, without the accent") << "espana"
                                                << "es";
    QTest::newRow("中国") << "中国"
                          << "cn";
    // The code is in capitals here, unlike the other rows: the own name must be found whatever the
    // case of the code, and the code comes back as the list spells it.
    QTest::newRow("Österreich") << "Österreich"
                                << "AT";
    QTest::newRow("the list's own name still") << "Germany"
                                               << "de";
}

void TestAccessPointSearch::findsACountryByItsOwnName()
{
    QFETCH(QString, query);
    QFETCH(QString, country);
    AccessPointDatabase database;
    for (const auto& [code, name] : {std::pair{"de", "Germany"}, std::pair{"es", "Spain"},
                                     std::pair{"cn", "China"}, std::pair{"AT", "Austria"}}) {
        AccessPoint entry;
        // Neither this text nor "Carrier" contains any of the queries, so a hit can come only from
        // the country.
        entry.apn = QStringLiteral("internet.%1").arg(code);
        // Needed for the entry to count, since the search below runs with the others switched off.
        entry.usage = QStringLiteral("internet");
        Provider provider;
        provider.name = QStringLiteral("Carrier");
        provider.accessPoints << entry;
        database.countries << Country{
            QString::fromLatin1(code), QString::fromLatin1(name), {provider}};
    }
    const AccessPointSearch search(database);
    const QList<CountryHits> hits = search.find({query, false, {}});
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first().country->code, country);
}

QTEST_GUILESS_MAIN(TestAccessPointSearch)
#include "tst_accesspointsearch.moc"
