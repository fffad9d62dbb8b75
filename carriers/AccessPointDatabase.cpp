// SPDX-License-Identifier: GPL-3.0-or-later
#include "carriers/AccessPointDatabase.h"

#include <QFile>
#include <QXmlStreamReader>

namespace profile
{

namespace
{

// One pass over the stream with a function per element kind; every element
// that is not asked for is skipped whole, so additions to the format and the
// CDMA half of each provider cost nothing but the skip.
class ServiceProviderReader
{
  public:
    explicit ServiceProviderReader(QIODevice& input) : xml_(&input) {}
    explicit ServiceProviderReader(const QByteArray& bytes) : xml_(bytes) {}

    AccessPointReadResult read()
    {
        AccessPointReadResult result;
        readDocument(result.database);
        if (xml_.hasError()) {
            result.errorLine = xml_.lineNumber();
            result.error =
                QStringLiteral("line %1: %2").arg(result.errorLine).arg(xml_.errorString());
            result.database = {};
            return result;
        }
        result.ok = true;
        return result;
    }

  private:
    // By the name as written: an element of another namespace that shares a
    // local name ("<x:apn>") is an addition to the format, not an entry.
    bool is(const char* name) const { return xml_.qualifiedName() == QLatin1String(name); }

    QString attribute(const char* name) const
    {
        return xml_.attributes().value(QLatin1String(name)).toString();
    }

    // An element whose content is text only; nested markup is an error of the file.
    QString text() { return xml_.readElementText().trimmed(); }

    // The list names its DTD and declares nothing of its own. Entities
    // declared in the file would let a few bytes read as any number of
    // entries, or as text far longer than the file.
    bool readRootElement()
    {
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::DTD && !xml_.entityDeclarations().isEmpty()) {
                xml_.raiseError(QStringLiteral("declares entities, which a carrier list does not"));
                return false;
            }
        }
        return false;
    }

    void readDocument(AccessPointDatabase& database)
    {
        if (!readRootElement()) {
            if (!xml_.hasError())
                xml_.raiseError(QStringLiteral("the file holds no elements"));
            return;
        }
        if (!is("serviceproviders")) {
            xml_.raiseError(QStringLiteral("not a carrier list (its first element is <%1>)")
                                .arg(xml_.name().toString()));
            return;
        }
        const QString format = attribute("format");
        if (format != QLatin1String("2") && !format.startsWith(QLatin1String("2."))) {
            xml_.raiseError(
                QStringLiteral("format \"%1\" is not one this program reads (2.x)").arg(format));
            return;
        }
        while (xml_.readNextStartElement()) {
            if (is("country"))
                readCountry(database);
            else
                xml_.skipCurrentElement();
        }
    }

    void readCountry(AccessPointDatabase& database)
    {
        Country country;
        country.code = attribute("code").toLower();
        while (xml_.readNextStartElement()) {
            if (is("name"))
                country.name = text();
            else if (is("provider"))
                readProvider(country);
            else
                xml_.skipCurrentElement();
        }
        if (country.name.isEmpty())
            country.name = country.code.toUpper();
        database.countries.append(std::move(country));
    }

    void readProvider(Country& country)
    {
        Provider provider;
        while (xml_.readNextStartElement()) {
            if (is("name"))
                readName(provider);
            else if (is("gsm"))
                readGsm(provider);
            else
                xml_.skipCurrentElement();
        }
        // A name in the list's own language wins; one in another is kept for the search.
        if (provider.name.isEmpty() && !provider.otherNames.isEmpty())
            provider.name = provider.otherNames.takeFirst();
        country.providers.append(std::move(provider));
    }

    void readName(Provider& provider)
    {
        const bool localised = xml_.attributes().hasAttribute(QLatin1String("xml:lang"));
        const QString name = text();
        if (name.isEmpty())
            return;
        if (!localised && provider.name.isEmpty())
            provider.name = name;
        else
            provider.otherNames.append(name);
    }

    void readGsm(Provider& provider)
    {
        while (xml_.readNextStartElement()) {
            if (is("network-id")) {
                provider.networks.append({attribute("mcc"), attribute("mnc")});
                xml_.skipCurrentElement();
            } else if (is("apn")) {
                readAccessPoint(provider);
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    void readAccessPoint(Provider& provider)
    {
        AccessPoint entry;
        entry.apn = attribute("value").trimmed();
        while (xml_.readNextStartElement()) {
            if (is("plan")) {
                entry.plans.append(attribute("type"));
                xml_.skipCurrentElement();
            } else if (is("usage")) {
                entry.usage = attribute("type");
                xml_.skipCurrentElement();
            } else if (is("authentication")) {
                entry.authentication = attribute("method");
                xml_.skipCurrentElement();
            } else if (is("name")) {
                const QString name = text();
                if (entry.name.isEmpty())
                    entry.name = name;
            } else if (is("username")) {
                entry.userName = text();
            } else if (is("password")) {
                entry.password = text();
            } else if (is("dns")) {
                entry.dnsServers.append(text());
            } else {
                xml_.skipCurrentElement();
            }
        }
        if (entry.usage.isEmpty())
            entry.usage = QStringLiteral("internet");
        // Without its value an entry gives the modem nothing to dial into.
        if (!entry.apn.isEmpty())
            provider.accessPoints.append(std::move(entry));
    }

    QXmlStreamReader xml_;
};

} // namespace

qsizetype AccessPointDatabase::providerCount() const
{
    qsizetype count = 0;
    for (const Country& country : countries)
        count += country.providers.size();
    return count;
}

qsizetype AccessPointDatabase::accessPointCount() const
{
    qsizetype count = 0;
    for (const Country& country : countries)
        for (const Provider& provider : country.providers)
            count += provider.accessPoints.size();
    return count;
}

const Country* AccessPointDatabase::country(const QString& code) const
{
    for (const Country& candidate : countries)
        if (candidate.code.compare(code, Qt::CaseInsensitive) == 0)
            return &candidate;
    return nullptr;
}

AccessPointReadResult readAccessPointDatabase(QIODevice& input)
{
    return ServiceProviderReader(input).read();
}

AccessPointReadResult readAccessPointDatabaseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AccessPointReadResult result;
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    // The whole file at once: the reader then tokenises one buffer instead of
    // pulling the device in small chunks.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        AccessPointReadResult result;
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    AccessPointReadResult result = ServiceProviderReader(bytes).read();
    if (!result.ok)
        result.error = QStringLiteral("%1 %2").arg(path, result.error);
    return result;
}

} // namespace profile
