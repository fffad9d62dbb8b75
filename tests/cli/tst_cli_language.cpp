// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli speaks the user's language in what a person reads (its help,
// its usage errors), chosen as the window chooses it, and the built-in
// English, byte for byte, under the C locale.

#include "cli/CommandLine.h"
#include "cli/ProfileFields.h"
#include "platform/Language.h"

#include <QProcessEnvironment>
#include <QtTest>

#include "spawned_program.h"

// Checks the translated texts at two levels. The help and usage error tests run the built program
// through runCli(), each with language variables of its own, and look at its streams and exit
// code. The key check test stays in this process: it installs a translation, builds a profile and
// reads the error checkedFields() returns. Each test is driven by a table whose rows name the
// language and the expected text.
class CliLanguageTest : public QObject
{
    Q_OBJECT

  private slots:
    void helpFollowsTheLanguage_data();
    void helpFollowsTheLanguage();
    void usageErrorFollowsTheLanguage_data();
    void usageErrorFollowsTheLanguage();
    void checkNamesItsKeyInEveryLanguage_data();
    void checkNamesItsKeyInEveryLanguage();
};

namespace
{

struct Run {
    QByteArray out;
    QByteArray err;
    // Stays -1 for a run that did not start, did not end in time or did not exit normally, so
    // neither the 0 nor the 1 the tests expect can match it.
    int status = -1;
};

// The entries are NAME=value and are added to the system's environment after its language
// variables are removed. Without that, the locale of whoever runs the tests would decide the row
// "no locale at all".
Run runCli(const QStringList& arguments, const QStringList& environment)
{
    test_support::SpawnedProgram process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "QUILLON_LANGUAGE"})
        variables.remove(QLatin1String(name));
    // Only the first '=' separates: the value is everything after it, further signs included.
    for (const QString& entry : environment)
        variables.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process.setEnvironment(variables);
    if (!process.start(QStringLiteral(QUILLON_CLI_PATH), arguments))
        return {};
    // A command that reads its standard input finds the end at once and does not wait for the time
    // limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Lets the killed program end before its object goes out of scope.
        process.waitForFinished(5000);
        return {};
    }
    if (!process.normalExit())
        return {};
    return {process.readAllStandardOutput(), process.readAllStandardError(), process.exitCode()};
}

} // namespace

void CliLanguageTest::helpFollowsTheLanguage_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("C") << QStringList{"LANG=C.UTF-8"} << "Usage:";
    QTest::newRow("no locale at all") << QStringList{} << "Usage:";
    QTest::newRow("German") << QStringList{"LANG=de_DE.UTF-8"} << "Aufruf:";
    QTest::newRow("Chinese") << QStringList{"LANG=zh_CN.UTF-8"} << "用法：";
    QTest::newRow("LC_MESSAGES") << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=de_DE.UTF-8"}
                                 << "Aufruf:";
    // The first entry of the list wins, over the later "de" as well as over LANG.
    QTest::newRow("LANGUAGE list")
        << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=zh_CN:de"} << "用法：";
    QTest::newRow("QUILLON_LANGUAGE over LANG")
        << QStringList{"LANG=de_DE.UTF-8", "QUILLON_LANGUAGE=zh_CN"} << "用法：";
    // English asked for by name has to beat a German locale; it must not count as no choice made.
    QTest::newRow("QUILLON_LANGUAGE English")
        << QStringList{"LANG=de_DE.UTF-8", "QUILLON_LANGUAGE=en"} << "Usage:";
}

void CliLanguageTest::helpFollowsTheLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, firstLine);
    const Run run = runCli({QStringLiteral("--help")}, environment);
    QCOMPARE(run.status, 0);
    const QString out = QString::fromUtf8(run.out);
    QCOMPARE(out.section(u'\n', 0, 0), firstLine);
    // The commands and options are typed, so they stay whatever the language.
    QVERIFY2(out.contains(QStringLiteral("quillon-cli apply --profile FILE|-")), qPrintable(out));
    // The raw bytes are compared, not the decoded text, so a change of encoding or line ends would
    // show too.
    if (firstLine == QLatin1String("Usage:"))
        QCOMPARE(run.out, QByteArray(cli::Usage));
}

// Command names and the placeholders TARGET and DEVICE stand untranslated in each expected line,
// while the quotation marks follow the language.
void CliLanguageTest::usageErrorFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("C") << "C.UTF-8" << QStringList{"frob"} << "quillon-cli: unknown command 'frob'";
    QTest::newRow("German") << "de_DE.UTF-8" << QStringList{"frob"}
                            << "quillon-cli: unbekannter Befehl „frob“";
    QTest::newRow("Chinese") << "zh_CN.UTF-8" << QStringList{"frob"}
                             << "quillon-cli: 未知命令“frob”";
    QTest::newRow("C discover") << "C.UTF-8" << QStringList{"discover"}
                                << "quillon-cli: discover needs at least one TARGET";
    QTest::newRow("German discover") << "de_DE.UTF-8" << QStringList{"discover"}
                                     << "quillon-cli: discover braucht mindestens ein TARGET";
    QTest::newRow("Chinese history") << "zh_CN.UTF-8" << QStringList{"history"}
                                     << "quillon-cli: history 需要且只需要一个 DEVICE";
}

void CliLanguageTest::usageErrorFollowsTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const Run run = runCli(arguments, {QStringLiteral("LANG=") + language});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    // Only the first line is held to the table; what follows it on the error stream is left open.
    QCOMPARE(QString::fromUtf8(run.err).section(u'\n', 0, 0), firstLine);
}

// A profile's failed check names the key it concerns whatever language its
// message is in.
void CliLanguageTest::checkNamesItsKeyInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    // The value is one blank, not an empty text, and has to fail as an empty number does.
    const QStringList blankDialNumber{"~MODEM=2", "RedialTimeInterval=5", "RedialCount=3",
                                      "ModemDialNumber= "};
    // Here RedialCount is left out altogether, and the check still names it.
    const QStringList noCount{"~MODEM=2", "RedialTimeInterval=5", "ModemDialNumber=*99#"};
    QTest::newRow("English dial number")
        << "en" << blankDialNumber
        << "ModemDialNumber: DialNumber can not be null,you must input it,please!";
    QTest::newRow("German dial number")
        << "de" << blankDialNumber
        << "ModemDialNumber: Die Einwahlnummer darf nicht leer sein, bitte geben Sie sie ein!";
    QTest::newRow("Chinese dial number")
        << "zh_CN" << blankDialNumber << "ModemDialNumber: 拨号号码不能为空，请输入！";
    QTest::newRow("German redial count")
        << "de" << noCount
        << "RedialCount: Die Anzahl der Wahlwiederholungen darf nicht leer sein, bitte geben Sie "
           "sie ein!";
}

void CliLanguageTest::checkNamesItsKeyInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    platform::installTranslations(language, {QStringLiteral(QUILLON_TRANSLATIONS_DIR)});
    // A failing QCOMPARE returns from the function at once. The guard puts English back on that
    // path too, so the next row does not start in this row's language.
    const auto english =
        qScopeGuard([] { platform::installTranslations(QStringLiteral("en"), {}); });
    cli::Profile profile;
    // Nothing is trimmed: "ModemDialNumber= " gives the value " ", which is what the blank rows
    // need.
    for (const QString& line : lines)
        profile.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    QCOMPARE(cli::checkedFields(profile).error, error);
}

QTEST_GUILESS_MAIN(CliLanguageTest)
#include "tst_cli_language.moc"
