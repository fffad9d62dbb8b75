/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The carriers' access points as Debian's mobile-broadband-provider-info lists
// them (serviceproviders.xml, format 2.x), read into plain values. Only what a
// modem's data connection needs is kept: the GSM access points with their
// plans, logins, DNS servers and the provider's network codes. CDMA entries
// and elements the reader does not know are passed over.

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace profile
{

struct AccessPoint {
    QString apn;       // the "value" of the entry, never empty
    QString name;      // the plan's name, may be empty
    QString usage;     // "internet" when the entry names none
    QStringList plans; // "prepaid", "postpaid" or none
    QString userName;
    QString password;
    QString authentication; // "chap", "pap" or empty
    QStringList dnsServers;

    // Entries without a usage are internet entries, as the list's users read them.
    bool isInternet() const { return usage == QLatin1String("internet"); }
    bool hasLogin() const { return !userName.isEmpty() || !password.isEmpty(); }
};

struct NetworkCode {
    QString mcc;
    QString mnc;
};

struct Provider {
    QString name;
    QStringList otherNames; // names in further languages
    QList<NetworkCode> networks;
    QList<AccessPoint> accessPoints;
};

struct Country {
    QString code; // ISO 3166 alpha-2, lower case
    QString name;
    QList<Provider> providers;
};

struct AccessPointDatabase {
    QList<Country> countries;

    qsizetype providerCount() const;
    qsizetype accessPointCount() const;
    const Country* country(const QString& code) const;
};

struct AccessPointReadResult {
    AccessPointDatabase database; // empty when the file could not be read
    bool ok = false;
    QString error; // what went wrong and on which line, when not ok
    qint64 errorLine = 0;
};

// Reads a whole list. A damaged or foreign file gives no database at all
// (never a part of one) and the reason with its line.
AccessPointReadResult readAccessPointDatabase(QIODevice& input);
AccessPointReadResult readAccessPointDatabaseFile(const QString& path);

} // namespace profile
