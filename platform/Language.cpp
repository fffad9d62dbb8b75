// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QTranslator>
#include <optional>

namespace platform
{

namespace
{

// Picks the interface language and keeps its translators installed in the application.
// installTranslations() clears the previous ones, looks through the directories for the program's
// catalogue, then tries to add the toolkit's, and records the outcome in a function-local static
// that languageInUse() reads back. The application object must exist first, since it supplies the
// program's directory and owns the translators.
LanguageInUse builtIn()
{
    return {QString(), QStringLiteral("English")};
}

LanguageInUse& chosen()
{
    static LanguageInUse language = builtIn();
    return language;
}

// The catalogues installed last, which a second choice replaces.
QList<QTranslator*>& installed()
{
    static QList<QTranslator*> translators;
    return translators;
}

void install(QTranslator* translator)
{
    QCoreApplication::installTranslator(translator);
    installed().append(translator);
}

void removeInstalled()
{
    for (QTranslator* translator : std::as_const(installed())) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    installed().clear();
}

// A locale named by the override, or none when the name is not a language
// (the pseudo-translation's catalogue is named "pseudo").
std::optional<QLocale> overrideLocale(const QString& name)
{
    // QLocale falls back to the C locale for a name it cannot interpret, which is how a name that
    // is no language is recognised.
    const QLocale locale(name);
    if (locale.language() == QLocale::C)
        return std::nullopt;
    return locale;
}

// The catalogue file's suffix, from its name: "quillon_zh_CN.qm" -> "zh_CN".
QString suffixOf(const QString& filePath)
{
    const QString base = QFileInfo(filePath).completeBaseName();
    // The first underscore, because the suffix can hold one itself: searching from the end would
    // cut "zh_CN" down to "CN".
    const qsizetype underscore = base.indexOf(QLatin1Char('_'));
    return underscore < 0 ? QString() : base.mid(underscore + 1);
}

QString nameOf(const QString& code)
{
    const std::optional<QLocale> locale = overrideLocale(code);
    if (!locale)
        return code;
    QString native = locale->nativeLanguageName();
    // Some languages write their own name in lower case, so "français" becomes "Français (fr)". An
    // empty name has no first character to change.
    if (!native.isEmpty())
        native[0] = native[0].toUpper();
    return QStringLiteral("%1 (%2)").arg(native, code);
}

bool loadFrom(QTranslator& translator, const std::optional<QLocale>& locale,
              const QString& override, const QString& file, const QStringList& directories)
{
    for (const QString& directory : directories) {
        // With a locale, Qt also tries shorter forms of its names, so de_AT can find
        // quillon_de.qm. Without one, the override goes into the file name as it stands, as in
        // quillon_pseudo.
        const bool loaded = locale ? translator.load(*locale, file, QStringLiteral("_"), directory)
                                   : translator.load(file + QLatin1Char('_') + override, directory);
        if (loaded)
            return true;
    }
    return false;
}

} // namespace

QString languageOverride(const QString& settingValue)
{
    const QString fromEnvironment = qEnvironmentVariable("QUILLON_LANGUAGE").trimmed();
    // A variable that holds only blanks counts as unset and leaves the choice to the setting.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return settingValue.trimmed();
}

QStringList catalogueDirectories()
{
    const QString programs = QCoreApplication::applicationDirPath();
    return {QDir(programs).filePath(QStringLiteral("../share/quillon/translations")),
            QDir(programs).filePath(QStringLiteral("../translations"))};
}

LanguageInUse installTranslations(const QString& override, const QStringList& directories)
{
    // Done before anything is loaded, so a failed choice ends in the built-in English and not in
    // the previous language.
    removeInstalled();
    std::optional<QLocale> locale = QLocale::system();
    if (!override.isEmpty())
        locale = overrideLocale(override);

    // Parented to the application, so they live as long as it does.
    auto* own = new QTranslator(QCoreApplication::instance());
    if (!loadFrom(*own, locale, override, QStringLiteral("quillon"), directories)) {
        delete own;
        chosen() = builtIn();
        return chosen();
    }
    install(own);
    if (locale) {
        auto* toolkit = new QTranslator(QCoreApplication::instance());
        if (toolkit->load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            install(toolkit);
        else
            delete toolkit;
    }
    // Taken from the file that was loaded, not from the request: de_AT served by quillon_de.qm is
    // reported as "de".
    const QString code = suffixOf(own->filePath());
    chosen() = {code, nameOf(code)};
    return chosen();
}

LanguageInUse languageInUse()
{
    return chosen();
}

} // namespace platform
