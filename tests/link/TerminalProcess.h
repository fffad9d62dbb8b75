#pragma once
// One simulated terminal on a free loopback port, with its journal, for the
// tests that run the real library.

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>
#include <cstdint>

struct JournalEntry {
    QTime time;
    QString event;
    QMap<QString, QString> fields; // quoted values unescaped
};

class TerminalProcess
{
  public:
    TerminalProcess() = default;
    ~TerminalProcess();
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    // Starts quillon-terminal (from QUILLON_TERMINAL) with `arguments` added
    // and waits, bounded, for its ready line. Returns false with error() set.
    bool start(const QStringList& arguments);
    QString error() const { return error_; }
    std::uint16_t port() const { return port_; }

    // Stops the terminal, so its journal is complete, and returns the entries.
    QList<JournalEntry> stopAndReadJournal();

    // The "request" entries of one command code, in order.
    static QList<JournalEntry> requests(const QList<JournalEntry>& journal, int command);

  private:
    void stop();

    QProcess process_;
    QTemporaryDir dir_;
    QString error_;
    std::uint16_t port_ = 0;
};

// A link to a running terminal, closed when it goes out of scope.
class LinkToTerminal
{
  public:
    explicit LinkToTerminal(std::uint16_t port);
    ~LinkToTerminal();
    LinkToTerminal(const LinkToTerminal&) = delete;
    LinkToTerminal& operator=(const LinkToTerminal&) = delete;

    std::int32_t handle() const { return handle_; }
    void close();

  private:
    std::int32_t handle_ = 0;
};
