// SPDX-License-Identifier: GPL-3.0-or-later
// The language the programs speak: what overrides the user's, which catalogue
// is installed for it (the program's and the toolkit's own), and what the
// programs then say about it.

#include "platform/Language.h"

#include <QCoreApplication>
#include <QtTest>

class LanguageTest : public QObject
{
    Q_OBJECT

  private slots:
    void cleanup();
    void choosesTheOverride_data();
    void choosesTheOverride();
    void installsTheCatalogues_data();
    void installsTheCatalogues();
    void aSecondChoiceReplacesTheFirst();
};

void LanguageTest::cleanup()
{
    qunsetenv("QUILLON_LANGUAGE");
    platform::installTranslations(QStringLiteral("en"), {});
}

void LanguageTest::choosesTheOverride_data()
{
    QTest::addColumn<QByteArray>("environment"); // QUILLON_LANGUAGE; null: unset
    QTest::addColumn<QString>("setting");        // options.ini's Language=
    QTest::addColumn<QString>("expected");
    QTest::newRow("neither: the user's") << QByteArray() << QString() << QString();
    QTest::newRow("the setting") << QByteArray() << "de"
                                 << "de";
    QTest::newRow("the setting without blanks") << QByteArray() << " zh_CN "
                                                << "zh_CN";
    QTest::newRow("the environment wins") << QByteArray("zh_CN") << "de"
                                          << "zh_CN";
    QTest::newRow("an empty environment is none") << QByteArray("") << "de"
                                                  << "de";
}

void LanguageTest::choosesTheOverride()
{
    QFETCH(QByteArray, environment);
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    if (!environment.isNull())
        qputenv("QUILLON_LANGUAGE", environment);
    QCOMPARE(platform::languageOverride(setting), expected);
}

void LanguageTest::installsTheCatalogues_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tab");    // a text of the program's own
    QTest::addColumn<QString>("cancel"); // a text of the toolkit's
    QTest::newRow("German") << "de"
                            << "de"
                            << "Deutsch (de)"
                            << "Modem"
                            << "Abbrechen";
    QTest::newRow("German of Austria finds German") << "de_AT"
                                                    << "de"
                                                    << "Deutsch (de)"
                                                    << "Modem"
                                                    << "Abbrechen";
    QTest::newRow("Chinese") << "zh_CN"
                             << "zh_CN"
                             << "简体中文 (zh_CN)"
                             << "调制解调器设置"
                             << "取消";
    QTest::newRow("pseudo") << "pseudo"
                            << "pseudo"
                            << "pseudo"
                            << "Mödém Çöñfîgŵļķĥğ"
                            << "Cancel";
    QTest::newRow("no catalogue: English") << "fr" << QString() << "English"
                                           << "Modem Config"
                                           << "Cancel";
    QTest::newRow("English") << "en" << QString() << "English"
                             << "Modem Config"
                             << "Cancel";
}

void LanguageTest::installsTheCatalogues()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, tab);
    QFETCH(QString, cancel);
    const platform::LanguageInUse chosen =
        platform::installTranslations(language, {QStringLiteral(QUILLON_TRANSLATIONS_DIR)});
    QCOMPARE(chosen.code, code);
    QCOMPARE(chosen.name, name);
    QCOMPARE(platform::languageInUse().name, name);
    QCOMPARE(QCoreApplication::translate("TLinkset", "Modem Config"), tab);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

void LanguageTest::aSecondChoiceReplacesTheFirst()
{
    const QStringList directories{QStringLiteral(QUILLON_TRANSLATIONS_DIR)};
    platform::installTranslations(QStringLiteral("de"), directories);
    platform::installTranslations(QStringLiteral("zh_CN"), directories);
    QCOMPARE(QCoreApplication::translate("TLinkset", "connect config"), QStringLiteral("连接设置"));
    platform::installTranslations(QStringLiteral("en"), directories);
    QCOMPARE(QCoreApplication::translate("TLinkset", "connect config"),
             QStringLiteral("connect config"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

QTEST_GUILESS_MAIN(LanguageTest)
#include "tst_language.moc"
