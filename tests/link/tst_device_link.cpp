// SPDX-License-Identifier: GPL-3.0-or-later
// The device link that the command-line tool works: a batch that is handed
// what was read before it sends only what differs, and the link closes with
// the device enabled again on every path. Against the real library and the
// simulated terminal, on loopback only.

#include "terminal_journal.h"

#include "link/DeviceLink.h"
#include "link/LibraryCalls.h"

#include <QTest>

using namespace quillon::link;

namespace
{

// The pacing handed to writeBatch: its pause is a callable that returns at once, whatever delay it
// is given, so no row spends time between entries.
BatchPacing noPause()
{
    BatchPacing pacing;
    pacing.processEvents = nullptr;
    pacing.pause = [](int) {};
    return pacing;
}

// Reads and writes as the terminal saw them, in order.
QStringList exchanges(const QList<JournalLine>& journal)
{
    QStringList out;
    for (const JournalLine& line : journal) {
        if (line.event != QLatin1String("request"))
            continue;
        // A read is listed by its payload, the bare key ("11 APN"), a write by its option, key and
        // value together ("12 User=new"), so a write of the wrong value fails the comparison too.
        // Other requests, such as the session's open and close, are left out.
        if (line.command == COMMPRO_CMD_READ_OPTION)
            out << QStringLiteral("11 ") + line.payload;
        else if (line.command == COMMPRO_CMD_WRITE_OPTION)
            out << QStringLiteral("12 ") + line.option;
    }
    return out;
}

// Unlike exchanges(), this keeps the code of whatever request the journal holds, session open and
// close included, so a missing, extra or misplaced command changes the list.
QStringList commands(const QList<JournalLine>& journal)
{
    QStringList out;
    for (const JournalLine& line : journal)
        if (line.event == QLatin1String("request"))
            out << QString::number(line.command);
    return out;
}

// Outcomes are compared as words so that a failed QCOMPARE prints something readable. The switch
// has no default, which lets a compiler that checks switches point out an enumerator added later;
// NotSent leaves it for the final return.
QString nameOf(EntryOutcome outcome)
{
    switch (outcome) {
    case EntryOutcome::AlreadyOnDevice:
        return QStringLiteral("already");
    case EntryOutcome::Written:
        return QStringLiteral("written");
    case EntryOutcome::FoundInPlace:
        return QStringLiteral("found in place");
    case EntryOutcome::Refused:
        return QStringLiteral("refused");
    case EntryOutcome::NoAnswer:
        return QStringLiteral("no answer");
    case EntryOutcome::NotSent:
        break;
    }
    return QStringLiteral("not sent");
}

// The value stays empty for a status that brings none, such as a time-out or an option the device
// does not have.
OptionReading reading(const QString& key, std::uint16_t status, const QByteArray& value = {})
{
    return OptionReading{key, status, value};
}

// The terminal must have been started, since its port is read here. Callers declare the rig before
// the link, so the link is destroyed first, while the rig still exists.
std::unique_ptr<DeviceLink> openTo(const TerminalRig& terminal)
{
    return DeviceLink::open(TcpLinkAddress{QStringLiteral("127.0.0.1"), terminal.port()});
}

// How much the batch is told beforehand: no ReadBeforeBatch at all, the probe's answer alone, that
// answer with the three readings, or the readings alone.
enum class Known { Nothing, ProbeOnly, Readings, ReadingsWithoutProbe };

} // namespace

// QTest::addColumn and QFETCH need the enum as a Qt metatype. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Known)

class DeviceLinkTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test runs the private slots as tests; one whose name ends in _data fills the table for
    // the slot of the same name without that ending.
    void batchSendsOnlyWhatTheReadingsShowDiffers_data();
    void batchSendsOnlyWhatTheReadingsShowDiffers();
    void closesWithTheDeviceEnabledAgain_data();
    void closesWithTheDeviceEnabledAgain();
    void restartAndEnableTellHowTheDeviceTookThem_data();
    void restartAndEnableTellHowTheDeviceTookThem();
};

void DeviceLinkTest::batchSendsOnlyWhatTheReadingsShowDiffers_data()
{
    // QFETCH finds a column by its name and type, so both must match the test body, and the values
    // of a row follow the order of these calls.
    QTest::addColumn<Known>("known");
    QTest::addColumn<std::uint16_t>("userStatus");
    QTest::addColumn<QStringList>("exchanges");
    QTest::addColumn<QStringList>("outcomes");

    // The device holds APN=cmnet and User=old, and no Empty.
    const QStringList outcomes{"already", "written", "already"};
    // User is read as "old", differs from "new" and is written. Empty is absent on the device,
    // which already satisfies "Empty=", so it costs a read but no write.
    QTest::newRow("nothing known: probe, then read and compare each")
        << Known::Nothing << std::uint16_t(COMMPRO_STATUS_OK)
        << QStringList{"11 ~OS", "11 APN", "11 User", "12 User=new", "11 Empty"} << outcomes;
    QTest::newRow("probe known: each key still read")
        << Known::ProbeOnly << std::uint16_t(COMMPRO_STATUS_OK)
        << QStringList{"11 APN", "11 User", "12 User=new", "11 Empty"} << outcomes;
    QTest::newRow("everything known: only the differing write")
        << Known::Readings << std::uint16_t(COMMPRO_STATUS_OK) << QStringList{"12 User=new"}
        << outcomes;
    // A time-out says nothing about the device's value, so User is read again before the write,
    // while APN and Empty still rest on their readings.
    QTest::newRow("a read that got no answer is made again")
        << Known::Readings << std::uint16_t(COMMPRO_STATUS_TIMEOUT)
        << QStringList{"11 User", "12 User=new"} << outcomes;
    QTest::newRow("readings without the probe's answer: the probe first")
        << Known::ReadingsWithoutProbe << std::uint16_t(COMMPRO_STATUS_OK)
        << QStringList{"11 ~OS", "12 User=new"} << outcomes;
}

void DeviceLinkTest::batchSendsOnlyWhatTheReadingsShowDiffers()
{
    QFETCH(Known, known);
    QFETCH(std::uint16_t, userStatus);
    QFETCH(QStringList, exchanges);
    QFETCH(QStringList, outcomes);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp({"--set", "APN=cmnet", "--set", "User=old"}),
             qPrintable(terminal.error()));
    const auto link = openTo(terminal);
    QVERIFY(link);

    ReadBeforeBatch before;
    // Setting this flag stands for the probe having been answered, which spares the "11 ~OS" read.
    // ReadingsWithoutProbe leaves it unset, so the probe goes out first.
    if (known != Known::ReadingsWithoutProbe)
        before.scrambleHiddenKeys = true;
    if (known == Known::Readings || known == Known::ReadingsWithoutProbe) {
        before.readings.insert("APN", reading("APN", COMMPRO_STATUS_OK, "cmnet"));
        before.readings.insert("User", userStatus == COMMPRO_STATUS_OK
                                           ? reading("User", userStatus, "old")
                                           : reading("User", userStatus));
        before.readings.insert("Empty", reading("Empty", COMMPRO_STATUS_NO_SUCH_OPTION));
    }
    // Null means nothing is known, and whatever was put in `before` is then ignored. The outcomes
    // come back in the order of the entries.
    const QList<EntryOutcome> done =
        link->writeBatch({"APN=cmnet", "User=new", "Empty="}, noPause(),
                         known == Known::Nothing ? nullptr : &before);
    link->close();

    QStringList named;
    for (const EntryOutcome outcome : done)
        named << nameOf(outcome);
    QCOMPARE(named, outcomes);
    // The fetched column hides the function of the same name, hence the leading `::`.
    QCOMPARE(::exchanges(terminal.finalJournal()), exchanges);
}

void DeviceLinkTest::closesWithTheDeviceEnabledAgain_data()
{
    QTest::addColumn<bool>("disable");
    QTest::addColumn<bool>("closeByHand");
    QTest::addColumn<QStringList>("commands");

    // Session open, disable, then what closing adds: enable twice, the refresh, session close.
    // Both disabled rows share this list, so a second close must send nothing and the destructor
    // must send the same as close().
    const QStringList enabledAgain{"1", "1003", "1002", "1002", "1014", "2"};
    QTest::newRow("disabled, closed twice by hand") << true << true << enabledAgain;
    QTest::newRow("disabled, closed as it goes") << true << false << enabledAgain;
    QTest::newRow("never disabled") << false << true << QStringList{"1", "2"};
}

void DeviceLinkTest::closesWithTheDeviceEnabledAgain()
{
    QFETCH(bool, disable);
    QFETCH(bool, closeByHand);
    QFETCH(QStringList, commands);

    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(), qPrintable(terminal.error()));
    {
        // The link lives in an inner scope so that its destructor has run before the journal is
        // read; when closeByHand is false, that is the only thing that closes it.
        const auto link = openTo(terminal);
        QVERIFY(link);
        QVERIFY(link->handle() != 0);
        if (disable)
            link->disable();
        if (closeByHand) {
            link->close();
            QCOMPARE(link->handle(), 0);
            // close() must bear being repeated: the handle is already 0, and another round of
            // commands would show in the journal.
            link->close();
        }
    }
    QCOMPARE(::commands(terminal.finalJournal()), commands);
}

void DeviceLinkTest::restartAndEnableTellHowTheDeviceTookThem_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("restart");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<QStringList>("commands");

    // The restart, 1004, falls between the disable and the enabling done by close(). Rows that
    // expect the whole list show that a refused or unanswered command does not cut the sequence
    // short.
    const QStringList all{"1", "1003", "1004", "1002", "1002", "1014", "2"};
    QTest::newRow("both acknowledged") << QStringList{} << "done"
                                       << "done" << all;
    QTest::newRow("restart refused") << QStringList{"--refuse", "1004"} << "refused"
                                     << "done" << all;
    QTest::newRow("restart unanswered") << QStringList{"--no-reply", "1004"} << "no answer"
                                        << "done" << all;
    // Nothing after the restart reaches the device.
    QTest::newRow("link dropped at the restart") << QStringList{"--hang-up", "1004"} << "no answer"
                                                 << "no answer" << QStringList{"1", "1003", "1004"};
    QTest::newRow("enable unanswered") << QStringList{"--no-reply", "1002"} << "done"
                                       << "no answer" << all;
    // The first five requests get through, up to the second 1002, so the journal ends before 1014.
    // Enabling counts as unanswered all the same, because the refresh is part of it.
    QTest::newRow("link lost before the refresh") << QStringList{"--close-after", "5"} << "done"
                                                  << "no answer" << all.mid(0, 5);
    QTest::newRow("refresh unanswered") << QStringList{"--no-reply", "1014"} << "done"
                                        << "no answer" << all;
}

void DeviceLinkTest::restartAndEnableTellHowTheDeviceTookThem()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, restart);
    QFETCH(QString, enable);
    QFETCH(QStringList, commands);

    const auto named = [](ControlAnswer answer) {
        switch (answer) {
        case ControlAnswer::Done:
            return QStringLiteral("done");
        case ControlAnswer::Refused:
            return QStringLiteral("refused");
        case ControlAnswer::NoAnswer:
            break;
        }
        return QStringLiteral("no answer");
    };
    TerminalRig terminal;
    QVERIFY2(terminal.startTcp(faults), qPrintable(terminal.error()));
    const auto link = openTo(terminal);
    QVERIFY(link);
    // There is no answer to report until close() has tried to enable the device again.
    QVERIFY(!link->enableAnswer());
    link->disable();
    QCOMPARE(named(link->restart()), restart);
    link->close();
    // QVERIFY returns from the test on failure, so the dereference below is reached only with an
    // answer present.
    QVERIFY(link->enableAnswer());
    QCOMPARE(named(*link->enableAnswer()), enable);
    QCOMPARE(::commands(terminal.finalJournal()), commands);
}

// The test needs an event loop but no display, so it gets a main without the GUI. The class is
// declared in a source file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(DeviceLinkTest)
#include "tst_device_link.moc"
