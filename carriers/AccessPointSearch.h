/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Finding an access point as the user types: every word of the query must
// occur somewhere (not only at the start) in the country's name, the
// provider's name, the plan's name or the APN, without regard to case or
// accents. Hits keep the list's grouping, country → provider → access point,
// with the countries the user most likely wants first.

#include "carriers/AccessPointDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace profile
{

// Text folded for matching: accents dropped, case folded ("Österreich" and
// "osterreich" fold alike).
QString foldForSearch(const QString& text);

struct ProviderHits {
    const Provider* provider = nullptr;
    QList<const AccessPoint*> accessPoints;
};

struct CountryHits {
    const Country* country = nullptr;
    QList<ProviderHits> providers;
};

struct AccessPointQuery {
    QString text;
    bool includeOtherUsages = false; // MMS, WAP ...: only internet entries otherwise
    // Country codes that go first, in this order (the user's own, the last used).
    QStringList preferredCountries;
};

// Built once over a database that outlives it; a search costs one pass over
// folded texts made in advance.
class AccessPointSearch
{
  public:
    explicit AccessPointSearch(const AccessPointDatabase& database);

    QList<CountryHits> find(const AccessPointQuery& query) const;

  private:
    struct Entry {
        const Country* country;
        const Provider* provider;
        const AccessPoint* accessPoint;
        QString folded; // the four texts the query may match, folded and joined
    };
    // Entries in display order: countries by name, providers by name, access
    // points as the list gives them.
    QList<Entry> entries_;
};

} // namespace profile
