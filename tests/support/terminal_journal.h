/* SPDX-License-Identifier: GPL-3.0-or-later */
// The simulated terminal and its journal as the Qt-based tests see them.
// Header-only, so that the library's tests without Qt need not link Qt.
#pragma once

#include "terminal_process.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// An option as the terminal's journal shows it: values of secret keys (the
// modem password, the wireless keys and passphrase) read "***"; a hidden
// ("~") key shows its value. Expected journal texts go through this; what the device really
// holds is read back or taken from its store file.
inline QString journalledOption(const QString& option)
{
    static const QStringList secretKeys = {"ModemPassword", "Key1Str", "Key2Str",
                                           "Key3Str",       "Key4Str", "WPAPSK"};
    const qsizetype equals = option.indexOf(QLatin1Char('='));
    if (equals < 0)
        return option;
    const QString key = option.left(equals);
    if (!secretKeys.contains(key, Qt::CaseInsensitive))
        return option;
    return key + QStringLiteral("=***");
}

// One journal line of the terminal, reduced to what the tests compare.
struct JournalLine {
    QTime time;
    QString event;   // connect, request, reply, drop, disconnect ...
    int command = 0; // for request lines
    QString payload; // the request's text as it came over the wire
    QString option;  // for writes: the option as stored, hidden values unscrambled
};

inline JournalLine parseJournalLine(const std::string& line)
{
    using quillon::testing::journalField;
    JournalLine parsed;
    parsed.time = QTime::fromString(QString::fromStdString(line.substr(0, line.find(' '))),
                                    QStringLiteral("HH:mm:ss.zzz"));
    parsed.event = QString::fromStdString(quillon::testing::journalEvent(line));
    parsed.command = QString::fromStdString(journalField(line, "cmd")).toInt();
    parsed.payload = QString::fromStdString(journalField(line, "payload"));
    parsed.option = QString::fromStdString(journalField(line, "option"));
    return parsed;
}

// A terminal whose journal lives in a temporary directory of its own.
class TerminalRig
{
  public:
    TerminalRig() = default;
    TerminalRig(const TerminalRig&) = delete;
    TerminalRig& operator=(const TerminalRig&) = delete;

    // A terminal on 127.0.0.1 with a port of its own. False with error() set.
    bool startTcp(const QStringList& arguments = {})
    {
        return start(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} +
                     arguments);
    }
    // A terminal on a fresh pseudo-terminal (serialPath()).
    bool startSerial(const QStringList& arguments = {})
    {
        return start(QStringList{QStringLiteral("--serial")} + arguments);
    }
    QString error() const { return error_; }
    std::uint16_t port() const { return terminal_.port(); }
    QString serialPath() const { return QString::fromStdString(terminal_.serialPath()); }

    // Everything journalled so far; lines are flushed as they happen.
    QList<JournalLine> journal() const
    {
        QList<JournalLine> lines;
        for (const std::string& line : quillon::testing::readLines(journalPath().toStdString()))
            if (!line.empty())
                lines << parseJournalLine(line);
        return lines;
    }
    // Arguments that make the terminal keep its options in a file of this
    // rig, so that deviceOptions() can show what the device holds (the
    // journal shows no secret value).
    QStringList storeArguments() const
    {
        return {QStringLiteral("--store"), dir_.filePath(QStringLiteral("store"))};
    }
    // The options in the store file: key -> value, escapes undone.
    QMap<QString, QString> deviceOptions() const
    {
        QMap<QString, QString> options;
        for (const std::string& line :
             quillon::testing::readLines(dir_.filePath(QStringLiteral("store")).toStdString())) {
            const auto equals = line.find('=');
            if (equals == std::string::npos || equals == 0)
                continue;
            options.insert(unescapeStore(line.substr(0, equals)),
                           unescapeStore(line.substr(equals + 1)));
        }
        return options;
    }
    // Stops the terminal so the journal is complete, then reads it.
    QList<JournalLine> finalJournal()
    {
        terminal_.stop();
        return journal();
    }

  private:
    static QString unescapeStore(const std::string& text)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\' || i + 1 == text.size()) {
                out.push_back(text[i]);
                continue;
            }
            const char next = text[++i];
            out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
        }
        return QString::fromStdString(out);
    }

    QString journalPath() const { return dir_.filePath(QStringLiteral("journal")); }

    bool start(const QStringList& arguments)
    {
        std::vector<std::string> all;
        for (const QString& argument :
             arguments + QStringList{QStringLiteral("--journal"), journalPath()})
            all.push_back(argument.toStdString());
        std::string failure;
        if (!dir_.isValid() || !terminal_.start(all, &failure)) {
            error_ = QString::fromStdString(failure);
            return false;
        }
        return true;
    }

    QTemporaryDir dir_;
    quillon::testing::TerminalProcess terminal_;
    QString error_;
};

// The request lines of one command code, in order.
inline QList<JournalLine> requestsOf(const QList<JournalLine>& journal, int command)
{
    QList<JournalLine> found;
    for (const JournalLine& line : journal)
        if (line.event == QLatin1String("request") && line.command == command)
            found << line;
    return found;
}

inline int countEvent(const QList<JournalLine>& journal, const QString& event)
{
    return static_cast<int>(
        std::count_if(journal.begin(), journal.end(),
                      [&](const JournalLine& line) { return line.event == event; }));
}

// The terminal journals a link's end a moment after the tool has closed it:
// the journal once every link that was opened has ended (bounded wait).
inline QList<JournalLine> settledJournal(const TerminalRig& terminal)
{
    QList<JournalLine> journal;
    for (int attempt = 0; attempt < 100; ++attempt) {
        journal = terminal.journal();
        if (countEvent(journal, QStringLiteral("connect")) ==
            countEvent(journal, QStringLiteral("disconnect")))
            break;
        QTest::qWait(50);
    }
    return journal;
}
