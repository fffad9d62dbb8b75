// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceRig.h"

#include "blocking_file.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace app;

// Turns what a device test leaves behind into plain string lists that compare in one line:
// terminal journals, presented messages and the lines of options.ini. The other helpers prepare
// the state before an action runs, by aiming the connection page at a loopback port, showing the
// window, holding a port that refuses connections, or giving settings paths that cannot be
// written. The window helpers work through the WindowFixture they are given.
QStringList steps(const QList<JournalLine>& journal)
{
    QStringList out;
    for (const JournalLine& line : journal) {
        if (line.event == QLatin1String("request")) {
            QString step = QString::number(line.command);
            if (line.command == 11)
                step += QLatin1Char(' ') + line.payload;
            else if (line.command == 12)
                step += QLatin1Char(' ') + line.option;
            out << step;
        } else if (line.event == QLatin1String("connect") ||
                   line.event == QLatin1String("disconnect") ||
                   line.event == QLatin1String("drop")) {
            out << line.event;
        }
    }
    return out;
}

RefusingPort::RefusingPort()
{
    // bind() with port 0 lets the kernel pick a free port, and getsockname() reads the choice back
    // into the same address. Without listen() the kernel refuses connections to it. If a step
    // fails, port() stays 0.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The callbacks capture this. scope_ is the last member, so both records exist before it is built
// and are destroyed after it.
SystemActionRecorder::SystemActionRecorder()
    : scope_(platform::SystemActions{[this](const QString& name) {
                                         killed << name;
                                         return false;
                                     },
                                     [this] { ++arpFlushes; }})
{
}

QString describe(const platform::Message& message)
{
    switch (message.kind) {
    case platform::MessageKind::Information:
        return QStringLiteral("I:") + message.text;
    case platform::MessageKind::Plain:
        return QStringLiteral("P:") + message.text;
    case platform::MessageKind::Warning:
        // The two-argument arg() fills both places in one pass, so a "%2" inside the caption stays
        // plain text.
        return QStringLiteral("W:%1:%2").arg(message.caption, message.text);
    case platform::MessageKind::Error:
        return QStringLiteral("E:") + message.text;
    }
    return QStringLiteral("?:") + message.text;
}

QStringList described(const QList<platform::Message>& messages)
{
    QStringList out;
    for (const platform::Message& message : messages)
        out << describe(message);
    return out;
}

void pointAtLoopback(WindowFixture& fixture, std::uint16_t port)
{
    fixture.control<QRadioButton>(QStringLiteral("RadioButton1"))->setChecked(true);
    fixture.control<QLineEdit>(QStringLiteral("EDTIP"))->setText(QStringLiteral("127.0.0.1"));
    fixture.control<QLineEdit>(QStringLiteral("EDTPort"))->setText(QString::number(port));
}

TLinkset& openActiveWindow(WindowFixture& fixture)
{
    TLinkset& window = fixture.open();
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("window did not become active");
    return window;
}

QStringList configLines(const QString& optionsFile)
{
    QFile file(optionsFile);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Section headers and blank lines have no "=" and drop out; trimmed() also removes a
        // carriage return.
        if (line.contains(QLatin1Char('=')))
            lines << line;
    }
    return lines;
}

QStringList configKeys(const QString& optionsFile)
{
    QStringList keys;
    for (const QString& line : configLines(optionsFile))
        keys << line.section(QLatin1Char('='), 0, 0);
    return keys;
}

AppSettingsPaths unwritableSettings(const WindowFixture& fixture)
{
    const QString blocker = fixture.dir.filePath(QStringLiteral("blocker"));
    if (!createBlockingFile(blocker))
        qFatal("cannot create %s", qPrintable(blocker));
    AppSettingsPaths paths = fixture.paths();
    // The path runs through a regular file, which the system rejects whatever the user's rights.
    paths.optionsFile = blocker + QStringLiteral("/options.ini");
    return paths;
}
