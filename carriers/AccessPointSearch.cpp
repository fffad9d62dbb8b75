// SPDX-License-Identifier: GPL-3.0-or-later
#include "carriers/AccessPointSearch.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace profile
{

QString foldForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    return kept.toCaseFolded();
}

namespace
{

// Fields are joined with a character no query word can hold, so a word never
// matches across two of them.
constexpr QChar FieldBreak{u'\n'};

// The country's names in its own languages ("Deutschland", "España", "中国"),
// as a technician on site may well type them.
QStringList ownNamesOf(const Country& country)
{
    QStringList names;
    const QLocale::Territory territory = QLocale::codeToTerritory(country.code.toUpper());
    if (territory == QLocale::AnyTerritory)
        return names;
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, territory);
    for (const QLocale& locale : locales) {
        const QString name = locale.nativeTerritoryName();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

QString foldedFields(const Country& country, const QStringList& countryNames,
                     const Provider& provider, const AccessPoint& entry)
{
    QStringList fields{country.name, provider.name, entry.name, entry.apn};
    fields += countryNames;
    fields += provider.otherNames;
    return foldForSearch(fields.join(FieldBreak));
}

template <typename T> QList<const T*> sortedByName(const QList<T>& items, const QCollator& order)
{
    QList<const T*> sorted;
    sorted.reserve(items.size());
    for (const T& item : items)
        sorted.append(&item);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&order](const T* a, const T* b) { return order(a->name, b->name); });
    return sorted;
}

} // namespace

AccessPointSearch::AccessPointSearch(const AccessPointDatabase& database)
{
    QCollator order{QLocale::c()};
    order.setCaseSensitivity(Qt::CaseInsensitive);
    entries_.reserve(database.accessPointCount());
    for (const Country* country : sortedByName(database.countries, order)) {
        const QStringList ownNames = ownNamesOf(*country);
        for (const Provider* provider : sortedByName(country->providers, order))
            for (const AccessPoint& entry : provider->accessPoints)
                entries_.append({country, provider, &entry,
                                 foldedFields(*country, ownNames, *provider, entry)});
    }
}

QList<CountryHits> AccessPointSearch::find(const AccessPointQuery& query) const
{
    const QStringList words =
        foldForSearch(query.text.simplified()).split(QLatin1Char(' '), Qt::SkipEmptyParts);

    QList<CountryHits> hits;
    QHash<const Country*, qsizetype> countryRow;
    for (const Entry& entry : entries_) {
        if (!query.includeOtherUsages && !entry.accessPoint->isInternet())
            continue;
        const bool matches =
            std::all_of(words.cbegin(), words.cend(),
                        [&entry](const QString& word) { return entry.folded.contains(word); });
        if (!matches)
            continue;
        auto row = countryRow.constFind(entry.country);
        if (row == countryRow.cend()) {
            row = countryRow.insert(entry.country, hits.size());
            hits.append(CountryHits{entry.country, {}});
        }
        QList<ProviderHits>& providers = hits[*row].providers;
        if (providers.isEmpty() || providers.constLast().provider != entry.provider)
            providers.append(ProviderHits{entry.provider, {}});
        providers.last().accessPoints.append(entry.accessPoint);
    }

    // The preferred countries move to the front in the order given; the rest
    // keep theirs.
    auto rank = [&query](const CountryHits& hit) {
        for (qsizetype i = 0; i < query.preferredCountries.size(); ++i)
            if (hit.country->code.compare(query.preferredCountries[i], Qt::CaseInsensitive) == 0)
                return i;
        return query.preferredCountries.size();
    };
    std::stable_sort(hits.begin(), hits.end(), [&rank](const CountryHits& a, const CountryHits& b) {
        return rank(a) < rank(b);
    });
    return hits;
}

} // namespace profile
