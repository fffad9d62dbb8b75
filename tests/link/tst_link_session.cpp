// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a link from its description and the session that ends it, against
// the real library and the simulated terminal (loopback or a pseudo-terminal).

#include "terminal_journal.h"

#include "link/LinkAddress.h"
#include "link/LinkSession.h"
#include "link/PunParam.h"

#include <QTest>
#include <stdexcept>

using namespace quillon::link;

namespace
{

// Sessions, control commands and closes, in the order the terminal saw them.
QStringList linkSteps(const QList<JournalLine>& journal)
{
    // Command numbers become decimal text and connects and disconnects keep their names, so one
    // list comparison checks both what was sent and its order. Other journal events are left out.
    QStringList out;
    for (const JournalLine& line : journal) {
        if (line.event == QLatin1String("request"))
            out << QString::number(line.command);
        else if (line.event == QLatin1String("connect") ||
                 line.event == QLatin1String("disconnect"))
            out << line.event;
    }
    return out;
}

// Error throws before finish() is reached, so ending the link is left to the session's destructor.
enum class Ending { Finish, FinishTwice, Error };

} // namespace

// Needed for the "ending" column, as addColumn and QFETCH work through the meta type.
Q_DECLARE_METATYPE(Ending)

class LinkSessionTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test runs this after every data row. A row that fails halfway would otherwise leave its
    // handle in the global for the next one; the handle is only forgotten here, not closed.
    void cleanup() { DeviceHandle = 0; }
    void endsOnEveryPath_data();
    void endsOnEveryPath();
    void opensSerialLink_data();
    void opensSerialLink();
    void failedOpenGivesNoHandle();
};

void LinkSessionTest::endsOnEveryPath_data()
{
    QTest::addColumn<bool>("disable");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QStringList>("steps");

    // 1 opens the session, 1003 disables the device, 1002 twice and 1014 enable it again, and 2
    // ends the session. The enable must come before 2, while the link still takes commands.
    const QStringList enabledAgain{"connect", "1",    "1003", "1002",
                                   "1002",    "1014", "2",    "disconnect"};
    const QStringList closedOnly{"connect", "1", "2", "disconnect"};
    QTest::newRow("disabled, finished") << true << Ending::Finish << enabledAgain;
    // The same steps as for one finish(): a second call must not send the enable or the close
    // again.
    QTest::newRow("disabled, finished twice: one enable")
        << true << Ending::FinishTwice << enabledAgain;
    QTest::newRow("disabled, left by an error") << true << Ending::Error << enabledAgain;
    // A session that disabled nothing must not send an enable either.
    QTest::newRow("never disabled, finished") << false << Ending::Finish << closedOnly;
    QTest::newRow("never disabled, left by an error") << false << Ending::Error << closedOnly;
}

void LinkSessionTest::endsOnEveryPath()
{
    QFETCH(bool, disable);
    QFETCH(Ending, ending);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    // The session is given no handle; it works on this global, which therefore has to be set
    // first.
    DeviceHandle = OpenLink(TcpLinkAddress{QStringLiteral("127.0.0.1"), terminal.port()});
    QVERIFY(DeviceHandle != 0);

    // The throw unwinds through the session, so its destructor has run before the handler is
    // entered. The handler is empty because the checks after it hold for every ending.
    try {
        LinkSession session;
        if (disable)
            session.disableDevice();
        if (ending == Ending::Error)
            throw std::runtime_error("action failed");
        session.finish();
        // finish() itself must clear the handle, before the destructor gets its turn.
        QCOMPARE(DeviceHandle, 0);
        if (ending == Ending::FinishTwice)
            session.finish();
    } catch (const std::runtime_error&) {
    }

    QCOMPARE(DeviceHandle, 0);
    QTEST(linkSteps(terminal.finalJournal()), "steps");
}

void LinkSessionTest::opensSerialLink_data()
{
    QTest::addColumn<bool>("devicePath");

    QTest::newRow("bare COM name") << false;
    QTest::newRow("device-path form") << true;
}

void LinkSessionTest::opensSerialLink()
{
    QFETCH(bool, devicePath);

    TerminalRig terminal;
    QVERIFY2(terminal.startSerial(), qPrintable(terminal.error()));
    // Ties the name COM9 to the rig's pseudo-terminal, so it must be set before the link is
    // opened.
    qputenv("COMMPRO_COM9", terminal.serialPath().toLocal8Bit());
    const QString port = QStringLiteral("COM9");

    // Both spellings of the port must lead to the same line.
    DeviceHandle = OpenLink(SerialLinkAddress{devicePath ? devicePathName(port) : port, 1, 115200});
    QVERIFY(DeviceHandle != 0);
    // Nothing was disabled, so the journal shows a session opened and closed and no control
    // command between.
    LinkSession().finish();

    QCOMPARE(DeviceHandle, 0);
    QCOMPARE(linkSteps(terminal.finalJournal()), QStringList({"connect", "1", "2", "disconnect"}));
    qunsetenv("COMMPRO_COM9");
}

void LinkSessionTest::failedOpenGivesNoHandle()
{
    // A loopback port that nothing listens on: the terminal is started and
    // stopped, so its port is known to be free again.
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    const std::uint16_t port = terminal.port();
    terminal.finalJournal();

    QCOMPARE(OpenLink(TcpLinkAddress{QStringLiteral("127.0.0.1"), port}), 0);
    // With no handle set, finishing must do no harm and leave the global at 0.
    LinkSession().finish();
    QCOMPARE(DeviceHandle, 0);
}

QTEST_GUILESS_MAIN(LinkSessionTest)
#include "tst_link_session.moc"
