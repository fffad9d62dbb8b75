// SPDX-License-Identifier: GPL-3.0-or-later
// Why a link did not open, from the library's own reason: the cause a
// technician acts on, a few words for it, and the address it was for.

#include "terminal_journal.h"

#include "link/LibraryCalls.h"
#include "link/LinkAddress.h"
#include "link/LinkOpenFailure.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace quillon::link;

// Lets a cause travel through addColumn and QFETCH, which carry table values by their meta type.
Q_DECLARE_METATYPE(OpenFailureCause)

class LinkOpenFailureTest : public QObject
{
    Q_OBJECT

  private slots:
    void causeOfTheLibrarysReason_data();
    void causeOfTheLibrarysReason();
    void lastOpenSaysWhatItFound_data();
    void lastOpenSaysWhatItFound();
    void addressesInTheirWords();
    void windowSentenceInTheUsersLanguage();
};

void LinkOpenFailureTest::causeOfTheLibrarysReason_data()
{
    // The pair error and reached is the whole input: the same error number can mean different
    // causes before and after the connection was made.
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<OpenFailureCause>("cause");
    QTest::addColumn<QString>("text");

    // The empty text here is a placeholder, since causeOfTheLibrarysReason() skips the text when
    // the cause is None.
    QTest::newRow("opened") << 0 << true << OpenFailureCause::None << QString();
    QTest::newRow("refused") << int(ECONNREFUSED) << false << OpenFailureCause::Refused
                             << "refused (nothing listens there)";
    QTest::newRow("no route to host")
        << int(EHOSTUNREACH) << false << OpenFailureCause::NoRoute << "no route to the address";
    // Two error numbers share one cause and one text, so the original number has to survive in
    // failure.error to tell them apart.
    QTest::newRow("no route to network")
        << int(ENETUNREACH) << false << OpenFailureCause::NoRoute << "no route to the address";
    QTest::newRow("connect timed out") << int(ETIMEDOUT) << false << OpenFailureCause::TimedOut
                                       << "time-out (the connection went unanswered)";
    // The same ETIMEDOUT as in the row before: with reached true it turns from TimedOut into
    // NoAnswer, because the connection was taken and the silence came later.
    QTest::newRow("taken, then silent") << int(ETIMEDOUT) << true << OpenFailureCause::NoAnswer
                                        << "no answer (connected, but the device did not reply)";
    QTest::newRow("session refused") << int(EPROTO) << true << OpenFailureCause::SessionRefused
                                     << "the device refused the session";
    QTest::newRow("line lost") << int(ECONNRESET) << true << OpenFailureCause::LineLost
                               << "the line was lost while the session opened";
    QTest::newRow("no such port") << int(ENOENT) << false << OpenFailureCause::NotPresent
                                  << "the serial port is not there";
    QTest::newRow("no permission") << int(EACCES) << false << OpenFailureCause::NoPermission
                                   << "no permission to open the serial port";
    QTest::newRow("port in use") << int(EBUSY) << false << OpenFailureCause::Busy
                                 << "the serial port is in use by another program";
    QTest::newRow("not a serial line")
        << int(ENOTTY) << false << OpenFailureCause::NotSerial << "that is not a serial port";
    QTest::newRow("unusable address") << int(EINVAL) << false << OpenFailureCause::Invalid
                                      << "the address, device number or speed is not usable";
    // EMFILE has no cause of its own. The expected words are taken from strerror at run time, so
    // the row holds whatever the system's wording is.
    QTest::newRow("anything else: the system's words")
        << int(EMFILE) << false << OpenFailureCause::Other
        << QString::fromLocal8Bit(std::strerror(EMFILE));
}

void LinkOpenFailureTest::causeOfTheLibrarysReason()
{
    QFETCH(int, error);
    QFETCH(bool, reached);
    QFETCH(OpenFailureCause, cause);
    QFETCH(QString, text);
    // The mapping needs no link, so these rows run without a terminal.
    const LinkOpenFailure failure = openFailureOf(error, reached);
    QCOMPARE(failure.cause, cause);
    QCOMPARE(failure.error, error);
    if (cause != OpenFailureCause::None)
        QCOMPARE(failure.text, text);
}

void LinkOpenFailureTest::lastOpenSaysWhatItFound_data()
{
    QTest::addColumn<QStringList>("terminal"); // empty: nothing listens
    QTest::addColumn<OpenFailureCause>("cause");

    QTest::newRow("nothing listens") << QStringList{} << OpenFailureCause::Refused;
    // Command 1 opens the session. The terminal takes the connection and leaves that command
    // unanswered, which must come out as NoAnswer and not as a connect time-out.
    QTest::newRow("the session goes unanswered")
        << QStringList{"--no-reply", "1"} << OpenFailureCause::NoAnswer;
    // The list must not be empty, or the test would start no terminal and try the unheard port
    // instead.
    QTest::newRow("a device answers") << QStringList{"--os", "1"} << OpenFailureCause::None;
}

void LinkOpenFailureTest::lastOpenSaysWhatItFound()
{
    QFETCH(QStringList, terminal);
    QFETCH(OpenFailureCause, cause);

    // Built for every row but started only where the row has arguments.
    TerminalRig rig;
    // Bound but never listening: loopback refuses a connect at once.
    const int unheard = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0 and bind() picks a free one; getsockname() then reads back which
    // one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QCOMPARE(::bind(unheard, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(unheard, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket address keeps the port in network byte order, while TcpLinkAddress takes it in
    // the host's.
    std::uint16_t port = ntohs(address.sin_port);
    // With a terminal the link goes to the rig's port, and the bound socket plays no part until it
    // is closed.
    if (!terminal.isEmpty()) {
        QVERIFY2(rig.startTcp(terminal), qPrintable(rig.error()));
        port = rig.port();
    }

    // A failure before it, so "None" is the last open's own word.
    QCOMPARE(OpenLink(TcpLinkAddress{QStringLiteral("127.0.0.1"), 0}), 0);
    // Proves that the failure was recorded; otherwise a None further down could be a value nobody
    // had touched.
    QVERIFY(lastLinkOpenFailure().cause != OpenFailureCause::None);

    const std::int32_t handle = OpenLink(TcpLinkAddress{QStringLiteral("127.0.0.1"), port});
    // Copied before the handle is closed, so the reason examined is the one the open left. Handle
    // and socket are then released ahead of the comparisons, because a failing QCOMPARE returns
    // from the function at once.
    const LinkOpenFailure failure = lastLinkOpenFailure();
    if (handle != 0)
        KAVEL_CLOSE(handle);
    ::close(unheard);
    QCOMPARE(failure.cause, cause);
    // Handle and cause must agree: a link that opened has no cause, and one that did not must name
    // one.
    QCOMPARE(handle != 0, cause == OpenFailureCause::None);
    // After a successful open the sentence is empty, and there is no failed address to compare.
    if (cause == OpenFailureCause::None) {
        QCOMPARE(failure.sentence(), QString());
        return;
    }
    QCOMPARE(failure.address, QStringLiteral("127.0.0.1 port %1").arg(port));
    // The reason is taken from the failure itself, so this checks how the sentence is put
    // together; the wording of each reason is checked in causeOfTheLibrarysReason().
    QCOMPARE(failure.sentence(),
             QStringLiteral("can not reach 127.0.0.1 port %1: %2").arg(port).arg(failure.text));
}

void LinkOpenFailureTest::addressesInTheirWords()
{
    // Spaces around the host are dropped from the description.
    QCOMPARE(describeLinkAddress(TcpLinkAddress{QStringLiteral(" 10.0.0.7 "), 4370}),
             QString("10.0.0.7 port 4370"));
    // The port is shown in its device-path form, as it stands in the address, followed by device
    // number and speed.
    QCOMPARE(describeLinkAddress(SerialLinkAddress{devicePathName("COM3"), 2, 57600}),
             QString("\\\\.\\COM3 (device 2, 57600 baud)"));
}

// The window says the same in the user's language; without a catalogue it
// is the sentence itself, and a system's own reason stays as it came.
void LinkOpenFailureTest::windowSentenceInTheUsersLanguage()
{
    // No link is opened here. openFailureOf() gets no address, so the test fills it in by hand.
    LinkOpenFailure refused = openFailureOf(ECONNREFUSED, false);
    refused.address = QStringLiteral("127.0.0.1 port 4370");
    QCOMPARE(refused.translatedSentence(), refused.sentence());
    // Left without an address on purpose: the fallback must match the plain sentence in that form
    // too.
    LinkOpenFailure nowhere = openFailureOf(ETIMEDOUT, false);
    QCOMPARE(nowhere.translatedSentence(), nowhere.sentence());
    // A default failure stands for no failure and so has nothing to say.
    QVERIFY(LinkOpenFailure().translatedSentence().isEmpty());

    QTranslator german;
    QVERIFY(german.load(QStringLiteral("quillon_de"), QStringLiteral(QUILLON_TRANSLATIONS_DIR)));
    QVERIFY(QCoreApplication::installTranslator(&german));
    // The German texts are collected while the translator is installed and compared after it is
    // removed, so a failing comparison can not return with it still installed.
    const QString inGerman = refused.translatedSentence();
    // EDOM falls to the system's own words, and with no address set the sentence speaks of the
    // device in general.
    LinkOpenFailure other = openFailureOf(EDOM, false);
    const QString otherInGerman = other.translatedSentence();
    QCoreApplication::removeTranslator(&german);

    QCOMPARE(inGerman, QStringLiteral("127.0.0.1 port 4370 nicht erreichbar: "
                                      "abgewiesen (dort wartet kein Dienst)"));
    // Only the frame around the reason is German; other.text must appear in it unchanged.
    QCOMPARE(otherInGerman, QStringLiteral("das Gerät nicht erreichbar: ") + other.text);
    // The sentence the command-line tool prints is never translated.
    QCOMPARE(refused.sentence(), QStringLiteral("can not reach 127.0.0.1 port 4370: "
                                                "refused (nothing listens there)"));
}

QTEST_MAIN(LinkOpenFailureTest)
#include "tst_link_open_failure.moc"
