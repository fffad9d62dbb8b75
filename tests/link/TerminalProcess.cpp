/*
 * Runs the simulated terminal as a child process and turns the journal it leaves into entries that
 * tests can check. start() launches the program named by an environment variable and waits for the
 * line that tells its port, and a LinkToTerminal then connects to that port. stopAndReadJournal()
 * ends the process before it reads the file from the temporary directory, and requests() narrows
 * the entries to one command. Both destructors release what is still held, and a release done
 * earlier by hand makes theirs do nothing.
 */
#include "TerminalProcess.h"

#include "link/commpro.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace
{

constexpr int StartTimeoutMs = 10000;
constexpr int StopTimeoutMs = 5000;

// Drops the first and last character unchecked, so the argument must be quoted. Escapes are
// resolved as bytes and decoded as UTF-8 only at the end, so a character split over two escapes,
// such as \xc3\xa9, comes out whole.
QString unquote(const QString& quoted)
{
    QByteArray out;
    const QByteArray bytes = quoted.mid(1, quoted.size() - 2).toLatin1();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\\' || i + 1 >= bytes.size()) {
            out.append(bytes[i]);
        } else if (bytes[i + 1] == 'x' && i + 3 < bytes.size()) {
            out.append(static_cast<char>(bytes.mid(i + 2, 2).toInt(nullptr, 16)));
            // Three here and one from the loop step over all four characters of \xNN.
            i += 3;
        } else {
            out.append(bytes[++i]);
        }
    }
    return QString::fromUtf8(out);
}

// A line without the expected head gives an entry with an empty event, which requests() passes
// over.
JournalEntry parseLine(const QString& line)
{
    static const QRegularExpression head(QStringLiteral(R"(^(\S+) conn=\d+ (\S+))"));
    static const QRegularExpression field(QStringLiteral(R"re((\w+)=("(?:[^"\\]|\\.)*"|\S*))re"));
    JournalEntry entry;
    const auto match = head.match(line);
    if (!match.hasMatch())
        return entry;
    entry.time = QTime::fromString(match.captured(1), QStringLiteral("HH:mm:ss.zzz"));
    entry.event = match.captured(2);
    // Searching from the end of the head keeps conn= out of the fields.
    auto fields = field.globalMatch(line, match.capturedEnd());
    while (fields.hasNext()) {
        const auto f = fields.next();
        const QString value = f.captured(2);
        entry.fields.insert(f.captured(1), value.startsWith('"') ? unquote(value) : value);
    }
    return entry;
}

} // namespace

TerminalProcess::~TerminalProcess()
{
    stop();
}

bool TerminalProcess::start(const QStringList& arguments)
{
    const QString program = qEnvironmentVariable("QUILLON_TERMINAL");
    if (program.isEmpty() || !dir_.isValid()) {
        error_ = QStringLiteral("QUILLON_TERMINAL is not set");
        return false;
    }
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 lets the system choose a free port, which only the ready line reveals.
    process_.start(program, QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                        QStringLiteral("--journal"), dir_.filePath("journal")} +
                                arguments);
    static const QRegularExpression ready(QStringLiteral(R"(^listening 127\.0\.0\.1:(\d+))"));
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!deadline.hasExpired()) {
        // The wait also fails when the process exits, so a crash at start ends the loop before the
        // deadline.
        if (!process_.canReadLine() && !process_.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (process_.canReadLine()) {
            const auto match = ready.match(QString::fromUtf8(process_.readLine()));
            if (match.hasMatch()) {
                port_ = static_cast<std::uint16_t>(match.captured(1).toUInt());
                return true;
            }
        }
    }
    error_ = QStringLiteral("no ready line from %1").arg(program);
    return false;
}

void TerminalProcess::stop()
{
    // Lets the destructor run after stopAndReadJournal() has already stopped the process.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(StopTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(StopTimeoutMs);
    }
}

QList<JournalEntry> TerminalProcess::stopAndReadJournal()
{
    stop();
    QList<JournalEntry> journal;
    QFile file(dir_.filePath("journal"));
    if (!file.open(QIODevice::ReadOnly))
        return journal;
    while (!file.atEnd())
        journal << parseLine(QString::fromUtf8(file.readLine()).trimmed());
    return journal;
}

QList<JournalEntry> TerminalProcess::requests(const QList<JournalEntry>& journal, int command)
{
    QList<JournalEntry> found;
    for (const JournalEntry& entry : journal) {
        // A missing or non-numeric cmd reads as 0.
        if (entry.event == QLatin1String("request") &&
            entry.fields.value(QStringLiteral("cmd")).toInt() == command)
            found << entry;
    }
    return found;
}

LinkToTerminal::LinkToTerminal(std::uint16_t port)
    : handle_(KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, 0, 0))
{
}

LinkToTerminal::~LinkToTerminal()
{
    close();
}

void LinkToTerminal::close()
{
    if (handle_ != 0)
        KAVEL_CLOSE(handle_);
    handle_ = 0;
}
