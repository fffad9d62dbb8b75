/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Runs the real quillon-cli for a test, bounded, and reads its report.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "spawned_program.h"

#include <cstdint>

// Starts a program, hands it all of its input at once, waits within a time limit and keeps its
// exit status and both outputs for a test to examine. runCli fills the structure and reports()
// parses the collected output on demand. exitCode stays -1 when the program did not start, ran out
// of time or crashed, so a comparison with any real exit status fails then.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // The report lines on standard output, by device.
    QHash<QString, QJsonObject> reports() const
    {
        QHash<QString, QJsonObject> byDevice;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith('{')) {
                const QJsonObject object = QJsonDocument::fromJson(line).object();
                // A later line for the same device replaces the earlier one, and a line that does
                // not parse lands under the empty name.
                byDevice.insert(object.value(QStringLiteral("device")).toString(), object);
            }
        return byDevice;
    }
};

// `program` is quillon-cli unless a test runs it through another (a shell).
inline CliRun
runCli(const QStringList& arguments, const QByteArray& input = QByteArray(),
       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
       int limitMs = 120000, const QString& program = QStringLiteral(QUILLON_CLI_PATH))
{
    test_support::SpawnedProgram process;
    process.setEnvironment(environment);
    CliRun run;
    if (!process.start(program, arguments))
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.exitCode = process.normalExit() ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A device on loopback as quillon-cli names it.
inline QString loopback(std::uint16_t port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

inline QStringList stringList(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}
