// SPDX-License-Identifier: GPL-3.0-or-later
// The read-back's page logic without a window: the keys it reads, the rows of
// the compare, device values back into fields, and the saved profile.

#include "modem_fields.h"

#include "profile/DeviceProfileFile.h"
#include "profile/ModemCompareRows.h"
#include "profile/ModemFieldsFromDevice.h"
#include "profile/ModemKeys.h"
#include "profile/ModemOptions.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace profile;

// Plays the device in memory: buildModemOptionList turns a page into "Key=Value" texts,
// deviceHolding makes read answers of them, and changed spoils single ones. The answers then go
// back into a page through modemFieldsFromValues, into compare rows through buildCompareRows, or
// into a file through deviceProfileEntries and writeDeviceProfile. Results are flattened to
// strings, so a failed comparison shows the differing text. The tests that save work in a
// temporary directory of their own and also check what is left in it.
Q_DECLARE_METATYPE(ModemFields)

using quillon::testing::gprsModem;
using quillon::testing::withServer;

namespace
{

// Every field in one text, so a failed comparison shows what differs.
QString describe(const ModemFields& f)
{
    // The mapping tests compare pages only through this text, so a field missing from the list
    // would go unchecked; a new member of ModemFields needs an entry here.
    return QStringList{QString::number(f.modemPosition),
                       f.modemText,
                       QString::number(f.connectPosition),
                       f.apn,
                       f.redialInterval,
                       f.redialCount,
                       f.userName,
                       f.password,
                       f.dialNumber,
                       f.authServer ? "server" : "no server",
                       QString::number(f.keepPosition),
                       f.autoUpLogTime,
                       QString::number(f.checkModePosition),
                       f.requestInterval,
                       f.timeOut,
                       f.addressType ? "ip" : "-",
                       f.dnsType ? "dns" : "-",
                       f.normalisedServerAddress,
                       f.serverAddressTyped,
                       f.dnsAddressTyped,
                       f.url,
                       f.serialLink ? "serial" : "tcp"}
        .join(" | ");
}

// A device that holds exactly `options` and answers every read.
DeviceValues deviceHolding(const QStringList& options)
{
    DeviceValues values;
    // section('=', 1) takes everything after the first '=', so a value holding one itself, as in
    // K=a=b, arrives whole as a=b.
    for (const QString& option : options)
        values << DeviceValue{option.section('=', 0, 0), DeviceStatusRead, option.section('=', 1)};
    return values;
}

// "Key=Value" replaces a value; "Key!NNNN" makes the read answer status NNNN.
DeviceValues changed(DeviceValues values, const QStringList& changes)
{
    for (const QString& change : changes) {
        // A '!' anywhere selects the status form, so a replacement value cannot contain one.
        // "APN=other" gives a successful read of "other", while "APN!2001" gives status 2001 and
        // an empty value.
        const bool status = change.contains('!');
        const QString key = change.section(status ? '!' : '=', 0, 0);
        // Only answers already in the list are altered. A change whose key is not there does
        // nothing and raises no error, so the device must be built from a page that sends that
        // key.
        for (DeviceValue& value : values) {
            if (value.key != key)
                continue;
            value.status = status ? change.section('!', 1).toInt() : DeviceStatusRead;
            value.value = status ? QString() : change.section('=', 1);
        }
    }
    return values;
}

// Keeps order and duplicates, as the key test depends on both.
QStringList keysOf(const QStringList& options)
{
    QStringList keys;
    for (const QString& option : options)
        keys << option.section('=', 0, 0);
    return keys;
}

QStringList keptTexts(const QList<KeptField>& kept)
{
    QStringList texts;
    for (const KeptField& field : kept)
        texts << field.key + ": " + keptReasonText(field.reason);
    return texts;
}

// The key goes first because buildsCompareRows picks its rows by the text before the first
// separator.
QStringList rowTexts(const QList<CompareRow>& rows)
{
    QStringList texts;
    for (const CompareRow& row : rows)
        texts << QStringList{row.key, row.onDevice, row.onPage, compareStateWord(row.state)}.join(
            " | ");
    return texts;
}

} // namespace

// QTest runs the slots in the order declared, and a _data slot before the test of the same name.
// The tests share no members, so a case can be added or moved without regard to the others.
class ModemCompareTest : public QObject
{
    Q_OBJECT

  private slots:
    void readsEveryKeyTheApplyCanWrite();
    void mapsOptionListBackToTheSameFields_data();
    void mapsOptionListBackToTheSameFields();
    void keepsFieldsTheDeviceCannotFill_data();
    void keepsFieldsTheDeviceCannotFill();
    void buildsCompareRows_data();
    void buildsCompareRows();
    void savesProfileTheIniLayerReadsBack();
    void failedSaveNamesTheChosenFile();
    void savesIntoAFifoInPlace();
};

void ModemCompareTest::readsEveryKeyTheApplyCanWrite()
{
    // GPRS with the server off sends every key the page knows, in list order.
    QCOMPARE(keysOf(buildModemOptionList(gprsModem())), modemOptionKeys());

    // Position and text are cleared together, so neither can still name a modem type.
    ModemFields noModem = gprsModem();
    noModem.modemPosition = -1;
    noModem.modemText.clear();
    for (const ModemFields& fields :
         {noModem, withServer(gprsModem(), false), withServer(gprsModem(), true)}) {
        // Each list's keys appear in the union in the same order.
        qsizetype last = -1;
        for (const QString& key : keysOf(buildModemOptionList(fields))) {
            const qsizetype at = modemOptionKeys().indexOf(key);
            QVERIFY2(at > last, qPrintable(key));
            last = at;
        }
    }
}

void ModemCompareTest::mapsOptionListBackToTheSameFields_data()
{
    QTest::addColumn<ModemFields>("page");

    QTest::newRow("gprs, server off") << gprsModem();
    ModemFields noModem = gprsModem();
    noModem.modemPosition = -1;
    noModem.modemText.clear();
    noModem.connectPosition = 0;
    // With no modem type the APN is not sent, so the device has no answer for it and the mapped
    // page must still hold this text.
    noModem.apn = "kept, not sent";
    QTest::newRow("no modem type selected, apn not sent") << noModem;
    // Empty is a valid answer for these three texts: they must come back empty and not be reported
    // as kept.
    ModemFields emptyTexts = gprsModem();
    emptyTexts.userName.clear();
    emptyTexts.password.clear();
    emptyTexts.apn.clear();
    QTest::newRow("empty user, password and apn") << emptyTexts;
    QTest::newRow("server by address") << withServer(gprsModem(), false);
    QTest::newRow("server by dns") << withServer(gprsModem(), true);
    // Within the server group, empty intervals and an unselected check mode have to survive the
    // round trip too.
    ModemFields sparseServer = withServer(gprsModem(), false);
    sparseServer.requestInterval.clear();
    sparseServer.timeOut.clear();
    sparseServer.checkModePosition = -1;
    sparseServer.keepPosition = 0;
    sparseServer.url.clear();
    QTest::newRow("server with empty intervals and no check mode") << sparseServer;
    ModemFields serverOff = withServer(gprsModem(), true);
    // Switched off only after withServer has filled the group, so there are values in it that the
    // mapping could wrongly clear.
    serverOff.authServer = false;
    QTest::newRow("server off keeps the group's own values") << serverOff;
}

void ModemCompareTest::mapsOptionListBackToTheSameFields()
{
    QFETCH(ModemFields, page);

    // The page is both the source of the device's answers and the base they are mapped onto, so
    // any difference afterwards comes from the round trip itself.
    const FieldsFromDevice mapped =
        modemFieldsFromValues(page, deviceHolding(buildModemOptionList(page)));

    QCOMPARE(describe(mapped.fields), describe(page));
    // No field may be reported as kept, since the device answered its whole list with values the
    // page itself had sent.
    QCOMPARE(keptTexts(mapped.kept), QStringList{});
    QVERIFY(mapped.passwordRead);
}

void ModemCompareTest::keepsFieldsTheDeviceCannotFill_data()
{
    QTest::addColumn<QStringList>("deviceChanges");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("passwordRead");

    QTest::newRow("modem type out of range")
        << QStringList{"~MODEM=7"} << QStringList{"~MODEM: not a valid value"} << true;
    // QString::toInt would take both "+1" and " 1", so a list position needs a stricter test than
    // a plain conversion.
    QTest::newRow("lists holding a signed or padded number")
        << QStringList{"ConnectMODEM=+1", "AuthServerCheckMode= 1"}
        << QStringList{"ConnectMODEM: not a valid value", "AuthServerCheckMode: not a valid value"}
        << true;
    QTest::newRow("connect not a number")
        << QStringList{"ConnectMODEM=Y"} << QStringList{"ConnectMODEM: not a valid value"} << true;
    // -2 lies below the -1 that a page uses for nothing selected.
    QTest::newRow("connect empty, list position below the list")
        << QStringList{"ConnectMODEM=", "ModemKeepLive=-2"}
        << QStringList{"ConnectMODEM: not a valid value", "ModemKeepLive: not a valid value"}
        << true;
    QTest::newRow("redial numbers not numbers or empty")
        << QStringList{"RedialTimeInterval=5 min", "RedialCount=", "AutoUPLogTime=-1"}
        << QStringList{"RedialTimeInterval: not a valid value", "RedialCount: not a valid value",
                       "AutoUPLogTime: not a valid value"}
        << true;
    // The kept list does not follow the order of the changes: AuthServerIP is changed first here
    // but reported after ASTimeOut.
    QTest::newRow("server address that is no address")
        << QStringList{"AuthServerIP=auth.example", "ASTimeOut=1.5"}
        << QStringList{"ASTimeOut: not a valid value", "AuthServerIP: not a valid value"} << true;
    // Status 2001 is reported as not on device, 3002 and 3005 as unreadable. passwordRead is false
    // because the password's own read failed; in the other rows it stays true, although other
    // fields are kept.
    QTest::newRow("absent and unreadable keys, password unreadable")
        << QStringList{"APN!2001", "ModemPassword!3002", "Auth_URL!3005"}
        << QStringList{"APN: not on device", "ModemPassword: unreadable", "Auth_URL: unreadable"}
        << false;
}

// A device whose values differ from the page everywhere; the malformed or
// missing ones leave exactly their own field as the page had it.
void ModemCompareTest::keepsFieldsTheDeviceCannotFill()
{
    QFETCH(QStringList, deviceChanges);
    QFETCH(QStringList, kept);
    QFETCH(bool, passwordRead);

    // The texts set here are meant to differ from the device's, so a field taken from the wrong
    // side shows up in the comparison.
    ModemFields page;
    page.connectPosition = 0;
    page.apn = "page apn";
    page.redialInterval = "9";
    page.redialCount = "9";
    page.password = "page pw";
    page.keepPosition = 0;
    page.autoUpLogTime = "9";
    page.requestInterval = "9";
    page.timeOut = "9";
    page.serverAddressTyped = "9.9.9.9";
    page.url = "page url";
    page.addressType = true;
    // The device has the server on and set by address, so the server keys are among its answers.
    const ModemFields deviceFields = withServer(gprsModem(), false);
    const DeviceValues device =
        changed(deviceHolding(buildModemOptionList(deviceFields)), deviceChanges);

    const FieldsFromDevice mapped = modemFieldsFromValues(page, device);

    QCOMPARE(keptTexts(mapped.kept), kept);
    QCOMPARE(mapped.passwordRead, passwordRead);
    // The kept fields end as if the device had held the page's own values.
    ModemFields pageWithServer = page;
    // The server must be on for the page's own server values to enter its option list; the page
    // under test leaves the switch alone.
    pageWithServer.authServer = true;
    pageWithServer.normalisedServerAddress = page.serverAddressTyped;
    const DeviceValues pageValues = deviceHolding(buildModemOptionList(pageWithServer));
    // Builds the answers of a device that agrees with the page on the kept keys. An answer that
    // was not kept is copied; a kept one is replaced by the page's value for the same key. With
    // RedialCount kept, the page's 9 takes the place of the empty answer. If the page's list lacks
    // the key, nothing is added and the mapping gets no answer for it.
    DeviceValues asPage;
    for (const DeviceValue& value : device) {
        const bool isKept = std::any_of(mapped.kept.begin(), mapped.kept.end(),
                                        [&](const KeptField& k) { return k.key == value.key; });
        if (!isKept)
            asPage << value;
        for (const DeviceValue& own : pageValues)
            if (isKept && own.key == value.key)
                asPage << own;
    }
    // Starts from the same untouched page as the first mapping, so the two results can differ only
    // through the kept answers.
    const ModemFields expected = modemFieldsFromValues(page, asPage).fields;
    QCOMPARE(describe(mapped.fields), describe(expected));
}

void ModemCompareTest::buildsCompareRows_data()
{
    QTest::addColumn<QStringList>("deviceChanges");
    QTest::addColumn<ModemFields>("page");
    QTest::addColumn<QStringList>("rows");

    const ModemFields page = gprsModem();
    // The password is hidden on both sides, but its state still comes from the real values: the
    // next case expects "differs" between two hidden texts.
    QTest::newRow("device as the page, secrets hidden")
        << QStringList{} << page
        << QStringList{"~MODEM | 2 (GPRS) | 2 (GPRS) | same", "ConnectMODEM | 1 (Y) | 1 (Y) | same",
                       "APN | internet | internet | same",
                       "ModemPassword | (hidden) | (hidden) | same"};
    // A dash stands for a value that is not there. When the read failed, the state gives that
    // reason instead of "differs".
    QTest::newRow("differing, absent and unreadable")
        << QStringList{"APN=other", "ModemPassword=other", "~MODEM!2001", "ModemDialNumber!3002"}
        << page
        << QStringList{"~MODEM | — | 2 (GPRS) | not on device", "APN | other | internet | differs",
                       "ModemPassword | (hidden) | (hidden) | differs",
                       "ModemDialNumber | — | *99# | unreadable"};
    // 61 is over the limit of 60 and the dial number is blank, so neither has a value to send and
    // the page side shows a dash. Without a modem type the page side of ~MODEM is a bare 1, and
    // the APN is not sent.
    ModemFields badFields = page;
    badFields.redialInterval = "61";
    badFields.dialNumber = "  ";
    badFields.modemPosition = -1;
    badFields.modemText.clear();
    QTest::newRow("page fields failing their check or not sent")
        << QStringList{} << badFields
        << QStringList{"~MODEM | 2 (GPRS) | 1 | differs", "APN | internet | — | differs",
                       "RedialTimeInterval | 05 | — | differs",
                       "ModemDialNumber | *99# | — | differs"};
    // Whether there is a password is no secret: an empty one reads as none.
    ModemFields noPassword = page;
    noPassword.password.clear();
    QTest::newRow("empty page password")
        << QStringList{} << noPassword << QStringList{"ModemPassword | (hidden) | — | differs"};
    QTest::newRow("empty device password") << QStringList{"ModemPassword="} << page
                                           << QStringList{"ModemPassword | — | (hidden) | differs"};
    ModemFields server = withServer(page, false);
    server.serverAddressTyped = "010.001.002.003";
    QTest::newRow("server address sent in normal form")
        << QStringList{"AuthServerIP=10.1.2.3", "Auth_DNS=8.8.8.8"} << server
        << QStringList{"AuthServerIP | 10.1.2.3 | 10.1.2.3 | same",
                       "Auth_DNS | 8.8.8.8 | — | differs"};
}

void ModemCompareTest::buildsCompareRows()
{
    QFETCH(QStringList, deviceChanges);
    QFETCH(ModemFields, page);
    QFETCH(QStringList, rows);

    // Built with the server off, the list that holds every key the page knows, so a case can
    // change any of them.
    const DeviceValues device =
        changed(deviceHolding(buildModemOptionList(gprsModem())), deviceChanges);
    const QList<CompareRow> built = buildCompareRows(device, page);

    // There is one row per answer, whether or not the page has a value to set against it.
    QCOMPARE(built.size(), device.size());
    // Only the rows the case is about; the others are covered by their own rows.
    QStringList picked;
    // Picked rows come out in the order built, so a case must list its rows in device order. A key
    // with no row makes the picked list shorter and fails the comparison.
    for (const QString& text : rowTexts(built))
        for (const QString& wanted : rows)
            if (text.section(" | ", 0, 0) == wanted.section(" | ", 0, 0))
                picked << text;
    QCOMPARE(picked, rows);
}

void ModemCompareTest::savesProfileTheIniLayerReadsBack()
{
    QTemporaryDir dir;
    const QString keyFile = dir.filePath("secret.key");
    // The blank before the address must not reach the file name.
    const QString path = dir.filePath(deviceProfileFileName(" 127.0.0.1", QDate(2026, 12, 16)));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("device-127.0.0.1-2026-12-16.ini"));
    {
        // An older profile lies at the same path, with a key the new one does not write. Stale has
        // to be gone afterwards, which shows the file is replaced and not merged. The inner block
        // closes the file before the save.
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("[Config]\nAPN=from an older profile\nStale=1\n");
    }
    // Two failed reads have empty values, so both keys must read back empty; for the APN this also
    // means the older profile's text does not shine through.
    const DeviceValues device =
        changed(deviceHolding(buildModemOptionList(withServer(gprsModem(), true))),
                {"APN!2001", "ASTimeOut!3002"});

    writeDeviceProfile(path, keyFile, deviceProfileEntries(device));

    const platform::IniFile file(path);
    const platform::SecretStore secrets(keyFile);
    // The key is put in front on both sides so that a mismatch names it. The password is stored
    // sealed and needs the same key file to be revealed. The section is asked for as "config"
    // although it is written "[Config]", so the lookup must ignore case.
    for (const DeviceValue& value : device)
        QCOMPARE(value.key + "=" +
                     (value.key == "ModemPassword"
                          ? secrets.reveal(file.readString("config", value.key))
                          : file.readString("config", value.key)),
                 value.key + "=" + value.value);
    QCOMPARE(file.readString("Config", "Stale"), QString());
    QCOMPARE(file.readString("Config", "RadioButtonAuthServerIPType"), QStringLiteral("4"));
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.readAll().contains("pa=ss word"));
    // In Qt's permission bits 0x0070 is the group and 0x0007 the others, so the mask demands that
    // neither has any access.
    QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFile::Permissions{});
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"device-127.0.0.1-2026-12-16.ini", "secret.key"}));
}

// A file size limit lets the temporary file be made but not filled: the
// error names the file the user chose, and nothing is left behind.
void ModemCompareTest::failedSaveNamesTheChosenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chosen.ini");
    const DeviceValues device = deviceHolding(buildModemOptionList(gprsModem()));

    struct rlimit before {
    };
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write over the limit fail with an
    // error that the code under test can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = before;
    // Only the soft limit is lowered to 16 bytes; the hard limit stays, so the old value can be
    // set again without privileges.
    tiny.rlim_cur = 16;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // Stays empty if nothing is thrown, and the comparison below then fails.
    QString error;
    try {
        // The password is marked unreadable so that there is none to seal; the final check expects
        // an empty directory, without even a secret.key.
        writeDeviceProfile(path, dir.filePath("secret.key"),
                           deviceProfileEntries(changed(device, {"ModemPassword!3002"})));
    } catch (const platform::WriteError& e) {
        error = e.text();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler are both restored before the first comparison, because a failing QCOMPARE
    // returns at once and would leave them in force for the next test.
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A target that is no regular file is written where it is: a FIFO stays a
// FIFO and its reader gets the whole profile (a rename would have put a
// regular file in its place).
void ModemCompareTest::savesIntoAFifoInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("values.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The reader opens first and without blocking: a plain open would wait for a writer that this
    // same thread has yet to start. With a reader present, the writer's open does not wait either.
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    // Nothing is read until this returns, so the whole profile has to fit into the pipe's buffer.
    writeDeviceProfile(path, dir.filePath("secret.key"),
                       deviceProfileEntries(deviceHolding(buildModemOptionList(gprsModem()))));
    QByteArray text(65536, '\0');
    const ssize_t got = ::read(reader, text.data(), size_t(text.size()));
    ::close(reader);
    // 0 would mean no data and -1 an error; truncate below needs the real length to cut off the
    // unused zero bytes.
    QVERIFY(got > 0);
    text.truncate(got);
    struct stat info {
    };
    // lstat does not follow a link, so the type checked is that of the entry at the path itself.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QVERIFY(text.startsWith("[Config]"));
    QCOMPARE(platform::IniFile::readStringFrom(text, "Config", "APN"), QStringLiteral("internet"));
    // QDir lists a FIFO only with the System flag. The exact list also rules out a leftover
    // temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"secret.key", "values.fifo"}));
}

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(ModemCompareTest)
#include "tst_modem_compare_rows.moc"
