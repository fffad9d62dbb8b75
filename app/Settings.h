/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// options.ini as the pages use it. Each call opens, uses and releases the
// file, so a change made outside the program is seen next time; an action
// that saves several keys saves them in one call.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace app
{

// Keys and values of options.ini that one action saves together, in the
// order they are written.
using SettingValues = QList<std::pair<QString, QString>>;

// Where the program keeps its settings. The program passes the file beside
// its executable and the per-user key file; tests pass paths of their own.
struct AppSettingsPaths {
    QString optionsFile; // options.ini
    QString keyFile;     // key of the protected values in it
    // Where each "&Set" keeps what it replaced; empty: no history is kept.
    QString historyDirectory;
    QString historyTrustedFrom; // see platform::historyTrustedFrom(); empty: the directory
};

// The settings the window's pages share.
class AppSettings
{
  public:
    explicit AppSettings(AppSettingsPaths paths) : paths_(std::move(paths)) {}

    const AppSettingsPaths& paths() const { return paths_; }

    QString ReadSetting(const QString& key) const;
    void WriteSetting(const QString& key, const QString& value) const;
    // For secrets such as "ModemPassword": stored protected, read back clear;
    // a value an older file holds in the clear is still read.
    QString ReadProtectedSetting(const QString& key) const;
    // As ReadProtectedSetting, but no value when a protected text cannot be
    // turned back (missing or damaged key, damaged text).
    std::optional<QString> TryReadProtectedSetting(const QString& key) const;
    void WriteProtectedSetting(const QString& key, const QString& clearValue) const;
    void SaveNetLinkSettings(const QString& address, const QString& port) const;
    // `portChoice`: the device picked in the connection page's "Port:" list.
    void SaveComLinkSettings(const QString& deviceNumber, const QString& comPort,
                             const QString& baudRate, const QString& portChoice) const;
    // An action's settings in one atomic write: the file comes out as the
    // single writes in turn would leave it, but all of them land or none.
    void WriteSettings(const SettingValues& values) const;
    // The stored form of a secret, for WriteSettings.
    QString ProtectSetting(const QString& clearValue) const;
    static SettingValues NetLinkSettings(const QString& address, const QString& port);
    static SettingValues ComLinkSettings(const QString& deviceNumber, const QString& comPort,
                                         const QString& baudRate);
    // "COMDevice" with the port chosen in the "Port:" list, when it differs
    // from the saved one; nothing otherwise.
    SettingValues SerialPortChoiceSetting(const QString& port) const;

  private:
    AppSettingsPaths paths_;
};

} // namespace app
