/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once

#include <QList>
#include <QString>
#include <utility>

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
};
