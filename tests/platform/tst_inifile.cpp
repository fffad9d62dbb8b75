// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace
{

// Reads without text translation, so CRLF stays visible to the comparisons. A file that is missing
// or can't be opened gives an empty array, the same as an empty file; where that matters the
// caller has to check existence as well.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces existing content. The checks inside end only this helper when they fail: the test is
// marked as failed, but its caller runs on. The data is flushed when the QFile goes out of scope,
// so it is on disk once this returns.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// A byte array of the whole literal, zero bytes included.
template <qsizetype N> QByteArray withZeros(const char (&literal)[N])
{
    // N counts the terminating zero of the literal, hence N - 1. The constructor without a length
    // would stop at the first zero byte.
    return QByteArray(literal, N - 1);
}

// Hidden entries are included so that a leftover temporary file with a leading dot is noticed too.
// QDir sorts by name by default, which lets callers compare the list with a fixed one.
QStringList entriesOf(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Lowers the largest file this process may write, so that a write fails the
// same way a full disk does, even for root. Restored when it goes out of scope.
class FileSizeLimit
{
  public:
    // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, while an
    // ignored one lets the write fail with an error. Lowering just the soft limit allows an
    // unprivileged process to raise it again afterwards.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse order, so that the default signal action is not back while the low limit
    // still applies.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// Permission bits including set-id and sticky bits, without the file type. Gives -1 if stat()
// fails, which no real mode can equal, so two missing files compare as equal and a missing one
// never matches an existing one.
int modeOf(const QString& path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Sets the process's umask while in scope, so a test can show that a mode
// does not depend on the umask the program happens to run under.
class Umask
{
  public:
    // umask() sets the new mask and returns the old one in a single call, so the initializer does
    // both jobs.
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }

  private:
    mode_t saved_;
};

// What stands in the way of a write. The first four hold whoever runs the test; the last two rest
// on permission bits, and writeFailure() skips them for root.
enum class Failure {
    ParentIsFile,
    ParentMissing,
    PathIsDirectory,
    DiskFull,
    ReadOnlyFile,
    ReadOnlyDirectory
};

} // namespace

// Needed to carry these types through the columns of the data tables. The macro specializes a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(QList<IniFile::Entry>)

class TestIniFile : public QObject
{
    Q_OBJECT

  private slots:
    void readString_data();
    void readString();
    void writeString_data();
    void writeString();
    void batchIsTheSameAsSingleWrites_data();
    void batchIsTheSameAsSingleWrites();
    void writeFailure_data();
    void writeFailure();
    void changesMadeOutsideAreSeen();
    void fileMode_data();
    void fileMode();

  private:
    // Shared by the tests that use one file of a fixed name each. Tests that list a directory or
    // change its mode make their own, so that files from here can't disturb them.
    QTemporaryDir dir_;
};

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file at all
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing file") << QByteArray() << "Config"
                                  << "Port"
                                  << "";
    QTest::newRow("missing section") << QByteArray("[Other]\nPort=1\n") << "Config"
                                     << "Port"
                                     << "";
    QTest::newRow("missing key") << QByteArray("[Config]\nA=1\n") << "Config"
                                 << "Port"
                                 << "";
    QTest::newRow("key of a later section")
        << QByteArray("[Config]\nA=1\n[Other]\nPort=1\n") << "Config"
        << "Port"
        << "";
    QTest::newRow("names without case") << QByteArray("[config]\nBAUDRATE=9600\n") << "Config"
                                        << "BaudRate"
                                        << "9600";
    QTest::newRow("blanks around name and value")
        << QByteArray("  [ Config ]  \n  Port \t=  4370 \t\n") << "Config"
        << "Port"
        << "4370";
    QTest::newRow("CRLF lines") << QByteArray("[Config]\r\nPort=4370\r\nA=1\r\n") << "Config"
                                << "Port"
                                << "4370";
    QTest::newRow("value keeps later equals signs") << QByteArray("[Config]\nURL=a=b\n") << "Config"
                                                    << "URL"
                                                    << "a=b";
    QTest::newRow("comment is no key") << QByteArray("[Config]\n;Port=1\n") << "Config"
                                       << "Port"
                                       << "";
    QTest::newRow("first of two sections wins")
        << QByteArray("[Config]\nPort=1\n[Config]\nPort=2\n") << "Config"
        << "Port"
        << "1";
    QTest::newRow("empty value") << QByteArray("[Config]\nPort=\n") << "Config"
                                 << "Port"
                                 << "";
    QTest::newRow("UTF-8 value") << QByteArray("[Config]\nAPN=caf\xc3\xa9\n") << "Config"
                                 << "APN" << QStringLiteral("caf\u00e9");
    QTest::newRow("value that begins with U+FEFF")
        << QByteArray("[Config]\nAPN=\xef\xbb\xbfm2m\n") << "Config"
        << "APN" << QStringLiteral("\ufeffm2m");
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("[Config]\nAPN=\xff\xfe\xc3 ok\n") << "Config"
        << "APN" << QString::fromUtf8("\xff\xfe\xc3 ok");
    QTest::newRow("zero byte elsewhere") << withZeros("[Config]\nA=\0\nPort=5\n") << "Config"
                                         << "Port"
                                         << "5";
    QTest::newRow("long value cut to 2047")
        << QByteArray("[Config]\nAPN=" + QByteArray(10000, 'x') + "\n") << "Config"
        << "APN" << QString(2047, u'x');
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = dir_.filePath(QStringLiteral("read.ini"));
    // The rows share one file name, so what the previous row left must go first.
    QFile::remove(path);
    // Null and empty differ here: a null array means no file, an empty one would mean a file of
    // zero bytes.
    if (!file.isNull())
        writeFile(path, file);

    QCOMPARE(IniFile(path).readString(section, key), expected);
}

void TestIniFile::writeString_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file yet
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("first write creates file and section")
        << QByteArray() << "Port"
        << "4370" << QByteArray("[Config]\nPort=4370\n") << "4370";
    QTest::newRow("replaced where it stands")
        << QByteArray("[Config]\nA=1\nPort=1\nB=2\n") << "Port"
        << "4370" << QByteArray("[Config]\nA=1\nPort=4370\nB=2\n") << "4370";
    // The section header keeps its spelling, but the key's line is rewritten as a whole: "  port =
    // 1" loses its indent and blanks and takes the caller's spelling of the name.
    QTest::newRow("replaced whatever the case")
        << QByteArray("[CONFIG]\n  port = 1\n") << "Port"
        << "4370" << QByteArray("[CONFIG]\nPort=4370\n") << "4370";
    // The new line goes after the section's last line with content, before the blank line that
    // sets off the next section. Port under [Other] is a different key and must not be touched.
    QTest::newRow("appended to its section, other lines kept")
        << QByteArray("; head\n\n[Config]\nA=1\n\n[Other]\nodd line\nPort=7 ; kept\n") << "Port"
        << "4370"
        << QByteArray("; head\n\n[Config]\nA=1\nPort=4370\n\n[Other]\nodd line\nPort=7 ; kept\n")
        << "4370";
    // The open last line is ended first; otherwise the header would be glued to it as
    // "X=1[Config]" and no longer start a section.
    QTest::newRow("section appended after unterminated last line")
        << QByteArray("[Other]\nX=1") << "Port"
        << "4370" << QByteArray("[Other]\nX=1\n[Config]\nPort=4370\n") << "4370";
    // A single line feed turns the lone carriage return into CRLF. The added lines still end in a
    // plain line feed, like the file's first line.
    QTest::newRow("last line ending in a lone carriage return")
        << QByteArray("[Other]\nX=v\r") << "Port"
        << "4370" << QByteArray("[Other]\nX=v\r\n[Config]\nPort=4370\n") << "4370";
    QTest::newRow("key appended after a lone carriage return")
        << QByteArray("[Config]\nA=1\r") << "Port"
        << "4370" << QByteArray("[Config]\nA=1\r\nPort=4370\n") << "4370";
    QTest::newRow("CRLF file stays CRLF")
        << QByteArray("[Config]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n") << "Port"
        << "4370" << QByteArray("[Config]\r\nA=1\r\nPort=4370\r\n\r\n[Other]\r\nB=2\r\n") << "4370";
    // Dropping the breaks keeps the value on one line, so "[Evil]" stays text within APN instead
    // of opening a section.
    QTest::newRow("line breaks and zero bytes dropped")
        << QByteArray("[Config]\n") << "APN"
        << QStringLiteral("a\r\n[Evil]\nPort=1") + QChar(u'\0') + u'x'
        << QByteArray("[Config]\nAPN=a[Evil]Port=1x\n") << QStringLiteral("a[Evil]Port=1x");
    QTest::newRow("UTF-8 written as UTF-8")
        << QByteArray("[Config]\n") << "APN" << QStringLiteral("caf\u00e9")
        << QByteArray("[Config]\nAPN=caf\xc3\xa9\n") << QStringLiteral("caf\u00e9");
}

void TestIniFile::writeString()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QFETCH(QString, readBack);

    const QString path = dir_.filePath(QStringLiteral("write.ini"));
    QFile::remove(path);
    if (!before.isNull())
        writeFile(path, before);

    const IniFile ini(path);
    ini.writeString(QStringLiteral("Config"), key, value);

    QCOMPARE(contentsOf(path), after);
    // Reads back with other letter case in section and key than was written, so each row also
    // checks that names match without case.
    QCOMPARE(ini.readString(QStringLiteral("config"), key.toUpper()), readBack);
    // Holds for each row: no value may have brought a section of its own into the file.
    QCOMPARE(ini.readString(QStringLiteral("Evil"), QStringLiteral("Port")), QString());
}

void TestIniFile::batchIsTheSameAsSingleWrites_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file yet
    QTest::addColumn<QList<IniFile::Entry>>("entries");

    using Entries = QList<IniFile::Entry>;
    // With no entries there are no single writes to compare with, so the batch must not create a
    // file either; in the next row it must not even end the open last line.
    QTest::newRow("nothing to set, no file") << QByteArray() << Entries{};
    QTest::newRow("nothing to set") << QByteArray("[Config]\r\nA=1") << Entries{};
    QTest::newRow("new file") << QByteArray()
                              << Entries{{"Config", "Port", "4370"},
                                         {"Config", "locatIP", "127.0.0.1"}};
    // The last entry differs in case from the existing "A=1" and replaces that line with "a=3",
    // while B is new and lands after Port, before the blank line.
    QTest::newRow("existing keys where they stand, new keys appended")
        << QByteArray("; head\n[Config]\nA=1\nPort=1\n\n[Other]\nPort=7\n")
        << Entries{{"Config", "Port", "4370"}, {"Config", "B", "2"}, {"config", "a", "3"}};
    // Later entries must see the lines of earlier ones: "PORT" replaces the line just written for
    // "Port", and "new" the one added for "New". The result is [Config], PORT=3, new=y.
    QTest::newRow("same key twice, last one wins") << QByteArray("[Config]\nPort=1\n")
                                                   << Entries{{"Config", "Port", "2"},
                                                              {"Config", "New", "x"},
                                                              {"CONFIG", "PORT", "3"},
                                                              {"Config", "new", "y"}};
    QTest::newRow("CRLF file") << QByteArray("[Config]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n")
                               << Entries{{"Config", "A", "9"},
                                          {"Config", "Port", "4370"},
                                          {"Other", "C", "3"},
                                          {"Third", "D", "4"}};
    // WiFi is missing for the first entry but present for the last, so Key must join SSID under
    // the same header and not open a second [WiFi] after [Modem].
    QTest::newRow("missing sections, one after another") << QByteArray("[Config]\nA=1\n")
                                                         << Entries{{"WiFi", "SSID", "net"},
                                                                    {"Config", "B", "2"},
                                                                    {"Modem", "APN", "apn"},
                                                                    {"WiFi", "Key", "k"}};
    // The first entry ends "A=1" with a line feed before adding B; the second then replaces A in
    // place, giving A=3, B=2 and a new [Other] with C=4.
    QTest::newRow("unterminated last line")
        << QByteArray("[Config]\nA=1")
        << Entries{{"Config", "B", "2"}, {"Config", "A", "3"}, {"Other", "C", "4"}};
    // The first entry ends the lone carriage return with a line feed, and
    // that first line end then decides how later lines end.
    QTest::newRow("lone carriage return decides later line ends")
        << QByteArray("[Config]\r") << Entries{{"Config", "A", "1"}, {"Config", "B", "2"}};
    QTest::newRow("first of two sections, comments kept")
        << QByteArray("[Config]\n;Port=0\nPort=1\n[Config]\nPort=2\n")
        << Entries{{"Config", "Port", "3"}, {"Config", "X", "4"}};
    // The second entry needs a real [Evil] section. The bracketed text left inside APN's value
    // must not be taken for one.
    QTest::newRow("line breaks in values dropped")
        << QByteArray("[Config]\n")
        << Entries{{"Config", "APN", "a\r\n[Evil]\nPort=1"}, {"Evil", "Port", "2"}};
}

// One atomic write instead of many, with not a byte of difference.
void TestIniFile::batchIsTheSameAsSingleWrites()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<IniFile::Entry>, entries);

    // A directory of its own per row, so that the listing at the end shows just what these writes
    // left.
    QTemporaryDir root;
    const QString single = root.filePath(QStringLiteral("single.ini"));
    const QString batch = root.filePath(QStringLiteral("batch.ini"));
    if (!before.isNull()) {
        writeFile(single, before);
        writeFile(batch, before);
    }

    // The single writes serve as the expected result; writeString() itself is pinned to exact
    // bytes by its own table.
    for (const IniFile::Entry& entry : entries)
        IniFile(single).writeString(entry.section, entry.key, entry.value);
    IniFile(batch).writeStrings(entries);

    // Checked apart from the content, since contentsOf() gives the same for a missing file and an
    // empty one.
    QCOMPARE(QFileInfo::exists(batch), QFileInfo::exists(single));
    QCOMPARE(contentsOf(batch), contentsOf(single));
    QCOMPARE(modeOf(batch), modeOf(single));
    // No temporary file left behind.
    const QStringList files = QFileInfo::exists(single) ? QStringList{QStringLiteral("batch.ini"),
                                                                      QStringLiteral("single.ini")}
                                                        : QStringList();
    QCOMPARE(entriesOf(root.path()), files);
}

// Each case fails for root as well: permission bits alone would not stop root.
void TestIniFile::writeFailure_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<bool>("batch"); // several keys in one writeStrings()

    const QList<std::pair<const char*, Failure>> failures{
        {"parent is a regular file", Failure::ParentIsFile},
        {"parent directory missing", Failure::ParentMissing},
        {"path is a directory", Failure::PathIsDirectory},
        {"disk full (file size limit)", Failure::DiskFull},
        {"read-only file", Failure::ReadOnlyFile},
        {"read-only directory", Failure::ReadOnlyDirectory},
    };
    // Each obstacle is tried through writeString() and writeStrings(), as both have to fail in the
    // same way.
    for (const auto& [name, failure] : failures) {
        QTest::newRow(name) << failure << false;
        QTest::addRow("%s, batch", name) << failure << true;
    }
}

// Builds the obstacle, notes the directory's entries, tries the write, then checks three things:
// the error text, that no entry came or went, and that an existing file kept its bytes.
void TestIniFile::writeFailure()
{
    QFETCH(Failure, failure);
    QFETCH(bool, batch);

    if ((failure == Failure::ReadOnlyFile || failure == Failure::ReadOnlyDirectory) &&
        geteuid() == 0)
        QSKIP("permission bits do not stop root");

    QTemporaryDir root;
    const QString base = root.path();
    QString path = base + QStringLiteral("/options.ini");
    const QByteArray old = "; keep me\r\n[Config]\r\nPort=1\r\n";

    switch (failure) {
    // "plain" is a file used as a directory in the path, so nothing can be created below it.
    case Failure::ParentIsFile:
        writeFile(base + QStringLiteral("/plain"), "x");
        path = base + QStringLiteral("/plain/options.ini");
        break;
    case Failure::ParentMissing:
        path = base + QStringLiteral("/missing/options.ini");
        break;
    case Failure::PathIsDirectory:
        QVERIFY(QDir(base).mkdir(QStringLiteral("options.ini")));
        break;
    // These three start from an existing file, so that the last check can show its old content
    // intact.
    case Failure::DiskFull:
    case Failure::ReadOnlyFile:
    case Failure::ReadOnlyDirectory:
        writeFile(path, old);
        break;
    }
    // Replacing a file by rename needs write permission on the directory, not on the file, so a
    // read-only file has to be refused in its own right. The mode is set after writeFile(), which
    // could not open the file otherwise.
    if (failure == Failure::ReadOnlyFile)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // Read and execute stay on, so the directory can still be listed and the file reached, but no
    // file can be created or renamed in it.
    if (failure == Failure::ReadOnlyDirectory)
        QVERIFY(QFile::setPermissions(base, QFile::ReadOwner | QFile::ExeOwner));
    // Taken after the setup and before the write, so that any difference later comes from the
    // write.
    const QStringList entriesBefore = entriesOf(base);

    QString error;
    try {
        // Lives inside the try block, so the old limit is back before the catch block and the
        // checks run; test output written to a file would otherwise be capped as well.
        std::optional<FileSizeLimit> limit;
        // The old content has 29 bytes. The new APN line alone needs 35 with its CRLF, so the new
        // content can't fit under the limit.
        if (failure == Failure::DiskFull)
            limit.emplace(old.size());
        if (batch)
            IniFile(path).writeStrings(
                {{"Config", "Port", "2"}, {"Config", "APN", "a value longer than the limit"}});
        else
            IniFile(path).writeString(QStringLiteral("Config"), QStringLiteral("APN"),
                                      QStringLiteral("a value longer than the limit"));
    } catch (const WriteError& raised) {
        // If nothing is thrown, error stays empty and the comparison below fails, so a write that
        // wrongly succeeds is caught too.
        error = raised.text();
    }
    // Done before the checks, since a failing one returns at once and QTemporaryDir could not then
    // remove the files in a read-only directory.
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The message is the same for each obstacle and names the absolute path of the target, not of
    // a temporary file.
    QCOMPARE(error,
             QStringLiteral("Unable to write to %1").arg(QFileInfo(path).absoluteFilePath()));
    QCOMPARE(entriesOf(base), entriesBefore); // no temporary file left behind
    // False where the path is a directory or leads nowhere; those cases have no old content to
    // compare.
    if (QFileInfo(path).isFile())
        QCOMPARE(contentsOf(path), old);
}

// An IniFile must not answer from content remembered since its own write: the same object wrote 1,
// the file was then replaced from outside, and the read has to give 2.
void TestIniFile::changesMadeOutsideAreSeen()
{
    const QString path = dir_.filePath(QStringLiteral("shared.ini"));
    const IniFile ini(path);
    ini.writeString(QStringLiteral("Config"), QStringLiteral("Port"), QStringLiteral("1"));
    writeFile(path, "[Config]\nPort=2\n");
    QCOMPARE(ini.readString(QStringLiteral("Config"), QStringLiteral("Port")), QStringLiteral("2"));
}

void TestIniFile::fileMode_data()
{
    QTest::addColumn<int>("before"); // -1: no file yet
    QTest::addColumn<int>("after");

    // Since the test runs with umask 0, 0600 can come only from the writer itself.
    QTest::newRow("new file is private") << -1 << 0600;
    QTest::newRow("private file stays private") << 0600 << 0600;
    // An atomic write puts a new file in place of the old one, so the old mode survives only if it
    // is carried over. A fixed 0600 would lock out other readers.
    QTest::newRow("readable file keeps its mode") << 0644 << 0644;
    QTest::newRow("group file keeps its mode") << 0660 << 0660;
    QTest::newRow("open file keeps its mode") << 0666 << 0666;
}

void TestIniFile::fileMode()
{
    QFETCH(int, before);
    QFETCH(int, after);

    // Must come before any file is made. A usual umask of 022 could hide a mistake, for instance
    // by turning 0666 into 0644.
    const Umask open(0);
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("options.ini"));
    if (before >= 0) {
        writeFile(path, "[Config]\nPort=1\n");
        // chmod() is not subject to the umask and sets the exact mode of the row, whatever mode
        // writeFile() created the file with.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(before)), 0);
    }

    IniFile(path).writeString(QStringLiteral("Config"), QStringLiteral("Port"),
                              QStringLiteral("4370"));

    QCOMPARE(modeOf(path), after);
    // One expected text serves both cases: a new file gets the section and key, an existing one
    // has Port=1 replaced.
    QCOMPARE(contentsOf(path), QByteArray("[Config]\nPort=4370\n"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
