/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The installed carrier list, read at most once per run and only when first
// asked for, so start-up never pays for it.

#include "carriers/AccessPointDatabase.h"
#include "carriers/AccessPointSearch.h"

#include <QString>
#include <memory>
#include <optional>

namespace profile
{

// The Debian package that ships the list; named in every message that asks
// the user to install or repair it.
inline constexpr char AccessPointPackage[] = "mobile-broadband-provider-info";

class AccessPointCatalog
{
  public:
    // versionFile: the package's pkg-config file, whose "Version:" line names
    // the list's version; when it cannot be read, fallbackVersion is named.
    AccessPointCatalog(QString databasePath, QString versionFile, QString fallbackVersion = {});

    // The list this build was made to use (found through pkg-config when built).
    static AccessPointCatalog& installed();

    const QString& databasePath() const { return databasePath_; }

    // Cheap: whether the file is there and readable, without reading it.
    bool available() const;
    // Why the list cannot be used, for the user: the missing package, or the
    // reader's complaint with its line. Empty while nothing is known to be wrong.
    QString problem() const;

    // Reads the list on the first call; later calls return the same result.
    const AccessPointReadResult& load();
    bool loaded() const { return result_.has_value(); }
    // The search over the list, made on first use and kept with it (empty
    // when the list could not be read).
    const AccessPointSearch& search();

    // "mobile-broadband-provider-info 20230416: 154 countries, 700 providers"
    QString summary();

  private:
    QString version() const;

    QString databasePath_;
    QString versionFile_;
    QString fallbackVersion_;
    std::optional<AccessPointReadResult> result_;
    std::unique_ptr<AccessPointSearch> search_;
};

} // namespace profile
