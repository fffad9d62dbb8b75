// SPDX-License-Identifier: GPL-3.0-or-later
#include "carriers/AccessPointCatalog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#ifndef QUILLON_APN_DATABASE
// Stands in only when the build defines no path of its own.
#define QUILLON_APN_DATABASE "/usr/share/mobile-broadband-provider-info/serviceproviders.xml"
#endif
#ifndef QUILLON_APN_PCFILE
#define QUILLON_APN_PCFILE "/usr/share/pkgconfig/mobile-broadband-provider-info.pc"
#endif
#ifndef QUILLON_APN_VERSION
#define QUILLON_APN_VERSION ""
#endif

namespace profile
{

// Finds the carrier list on disk, reads it on demand and keeps the outcome for the object's life.
// load() fills result_, which search() builds on and summary() counts from, while available() and
// problem() combine the file's present state with that outcome without starting a read. Nothing
// here locks the cached members, so concurrent first calls need outside ordering.
AccessPointCatalog::AccessPointCatalog(QString databasePath, QString versionFile,
                                       QString fallbackVersion)
    : databasePath_(std::move(databasePath)), versionFile_(std::move(versionFile)),
      fallbackVersion_(std::move(fallbackVersion))
{
}

AccessPointCatalog& AccessPointCatalog::installed()
{
    static AccessPointCatalog catalog(QStringLiteral(QUILLON_APN_DATABASE),
                                      QStringLiteral(QUILLON_APN_PCFILE),
                                      QStringLiteral(QUILLON_APN_VERSION));
    return catalog;
}

bool AccessPointCatalog::available() const
{
    const QFileInfo file(databasePath_);
    // Before any load an unread file counts as usable; after a failed one this stays false, even
    // if the file is replaced.
    return file.isFile() && file.isReadable() && (!result_ || result_->ok);
}

QString AccessPointCatalog::problem() const
{
    const QFileInfo file(databasePath_);
    // The file's present state is tested before the stored result, so a list removed after loading
    // is reported as missing.
    if (!file.exists())
        return QCoreApplication::translate("AccessPoints",
                                           "The carrier list %1 is missing: install the package %2")
            .arg(databasePath_, QLatin1String(AccessPointPackage));
    if (!file.isFile() || !file.isReadable())
        return QCoreApplication::translate(
                   "AccessPoints", "The carrier list %1 cannot be read: reinstall the package %2")
            .arg(databasePath_, QLatin1String(AccessPointPackage));
    if (result_ && !result_->ok)
        return QCoreApplication::translate(
                   "AccessPoints", "The carrier list is damaged (%1): reinstall the package %2")
            .arg(result_->error, QLatin1String(AccessPointPackage));
    return {};
}

const AccessPointReadResult& AccessPointCatalog::load()
{
    // A failure is stored too, so a damaged list is parsed and warned about once, not on every
    // call.
    if (!result_) {
        result_ = readAccessPointDatabaseFile(databasePath_);
        if (!result_->ok)
            qWarning("carrier list not used: %s", qPrintable(result_->error));
    }
    return *result_;
}

const AccessPointSearch& AccessPointCatalog::search()
{
    // A failed read leaves an empty database, so the search is still built and callers always get
    // a valid reference.
    if (!search_)
        search_ = std::make_unique<AccessPointSearch>(load().database);
    return *search_;
}

QString AccessPointCatalog::version() const
{
    // The pkg-config file is read now rather than when the program was built,
    // so an updated list names its own version.
    QFile file(versionFile_);
    if (!versionFile_.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            // The prefix is 8 characters long: "Version: 20230416" leaves " 20230416", which trims
            // to "20230416". The first matching line wins.
            if (line.startsWith("Version:"))
                return QString::fromUtf8(line.mid(8).trimmed());
        }
    }
    return fallbackVersion_;
}

QString AccessPointCatalog::summary()
{
    // Triggers the read if none has happened; after a failure the counts are 0.
    const AccessPointDatabase& database = load().database;
    const QString version = this->version();
    const QString source =
        version.isEmpty() ? QLatin1String(AccessPointPackage)
                          : QStringLiteral("%1 %2").arg(QLatin1String(AccessPointPackage), version);
    return QStringLiteral("%1: %2 countries, %3 providers")
        .arg(source)
        .arg(database.countries.size())
        .arg(database.providerCount());
}

} // namespace profile
