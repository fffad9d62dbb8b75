#pragma once

#include <QString>

// Where the program keeps its settings. The program passes the file beside
// its executable and the per-user key file; tests pass paths of their own.
struct AppSettingsPaths {
    QString optionsFile; // options.ini
    QString keyFile;     // key of the protected values in it
};
