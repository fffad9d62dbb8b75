/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The language the programs speak: the user's (LANG, LANGUAGE, LC_MESSAGES as
// the toolkit reads them) unless QUILLON_LANGUAGE or options.ini's
// "Language=" names another. The program's own catalogue and the toolkit's
// (standard buttons, file dialogs) are loaded together, so a window never
// mixes two languages.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace platform
{

struct LanguageInUse {
    QString code; // the catalogue's suffix ("de", "zh_CN"); empty for the built-in English
    QString name; // what a person reads: "Deutsch (de)", "English"
};

// The language asked for in place of the user's: QUILLON_LANGUAGE when set,
// else `settingValue` (options.ini's "Language="); empty to follow the user.
QString languageOverride(const QString& settingValue);

// Where the catalogues are looked for, in order: beside an installed program
// (share/quillon/translations), then the build tree's translations folder.
QStringList catalogueDirectories();

// Loads and installs the catalogues for `override` (or the user's language
// when it is empty) and the toolkit's own for the same language. A language
// without a catalogue leaves the built-in English, and says so. A second
// call replaces what the first installed.
LanguageInUse installTranslations(const QString& override,
                                  const QStringList& directories = catalogueDirectories());

// What installTranslations() chose last; the built-in English before it ran.
LanguageInUse languageInUse();

} // namespace platform
