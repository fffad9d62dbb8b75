// SPDX-License-Identifier: GPL-3.0-or-later
// The option exchange and control commands against the real library and the
// simulated terminal, on loopback only.

#include "terminal_journal.h"

#include "link/DeviceControl.h"
#include "link/LibraryCalls.h"
#include "link/OptionExchange.h"
#include "link/OptionScrambler.h"
#include "link/PunParam.h"

#include <QTest>
#include <tuple>

using namespace quillon::link;

namespace
{

// A link to a running terminal, closed when it goes out of scope.
class LinkToTerminal
{
  public:
    // Opens through the library directly rather than through OpenLink(). A failed open leaves the
    // handle at 0, which OPEN_RIG turns into a test failure.
    explicit LinkToTerminal(std::uint16_t port)
        : handle_(KAVEL_INIT(COMMPRO_MODULE_TCP, "127.0.0.1", port, 0, 0, 0))
    {
    }
    // Covers a test that a failing check leaves before its own close().
    ~LinkToTerminal() { close(); }
    // The object owns its handle; a copy would close the same one a second time.
    LinkToTerminal(const LinkToTerminal&) = delete;
    LinkToTerminal& operator=(const LinkToTerminal&) = delete;

    std::int32_t handle() const { return handle_; }
    // May be called more than once, as the handle is zeroed after the first close. Tests call it
    // before they read the final journal, so that the end of the session is part of it, and the
    // destructor then finds nothing to do.
    void close()
    {
        if (handle_ != 0)
            KAVEL_CLOSE(handle_);
        handle_ = 0;
    }

  private:
    std::int32_t handle_ = 0;
};

// Batches in tests do not wait between entries, except where pacing is the point.
BatchPacing noPause()
{
    // Replaces just the waiting. The other hooks keep their defaults until a test sets them.
    BatchPacing pacing;
    pacing.pause = [](int) {};
    return pacing;
}

QStringList payloads(const QList<JournalLine>& requests)
{
    // The text as it was sent, in contrast to storedOptions(), which gives the option as the
    // device understood it. The two differ for a scrambled value.
    QStringList out;
    for (const JournalLine& line : requests)
        out << line.payload;
    return out;
}

QStringList storedOptions(const QList<JournalLine>& writes)
{
    // Keeps an entry for a write without a usable option too: it shows as an empty string, so
    // positions still match the writes.
    QStringList out;
    for (const JournalLine& line : writes)
        out << line.option;
    return out;
}

QStringList commands(const QList<JournalLine>& journal)
{
    // Connects and disconnects are skipped, so the list begins with the session's opening command
    // and not with the connection.
    QStringList out;
    for (const JournalLine& line : journal) {
        if (line.event == QLatin1String("request"))
            out << QString::number(line.command);
    }
    return out;
}

} // namespace

// Starts a terminal and opens a link to it; fails the calling test otherwise.
#define OPEN_RIG(terminal, link, arguments)                                                        \
    TerminalRig terminal;                                                                          \
    QVERIFY2(terminal.startTcp(arguments), qPrintable(terminal.error()));                          \
    LinkToTerminal link(terminal.port());                                                          \
    QVERIFY(link.handle() != 0)

// DeviceHandle, CommandWord and ScrambleHiddenKeys are globals that outlive a test, and no cleanup
// slot resets them. A test that depends on one has to set it first.
class OptionExchangeTest : public QObject
{
    Q_OBJECT

  private slots:
    void readOption_data();
    void readOption();
    void readOptionOnCurrentLink();
    void writeOption_data();
    void writeOption();
    void overLongHiddenOptionIsRefused();
    void scramblingFollowsOsProbe_data();
    void scramblingFollowsOsProbe();
    void batchCounts_data();
    void batchCounts();
    void retryRepeatsComparison();
    void stoppedBatchSendsNothingAfterTheEntryInHand_data();
    void stoppedBatchSendsNothingAfterTheEntryInHand();
    void batchPausesBetweenEntries();
    void controlCommands_data();
    void controlCommands();
};

void OptionExchangeTest::readOption_data()
{
    // readsSent counts the requests with command 11; 0 means the key was turned down before
    // anything was sent.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("readsSent");

    QTest::newRow("preset key") << QStringList{"--set", "APN=cmnet"} << "APN"
                                << "cmnet" << 1;
    // The reply is split at its first =, so the rest of the value keeps its own.
    QTest::newRow("value holding =") << QStringList{"--set", "URL=a=b"} << "URL"
                                     << "a=b" << 1;
    // A missing option and a failed read both return an empty string. What tells them apart is the
    // status, which readOptionOnCurrentLink() checks.
    QTest::newRow("unknown key") << QStringList{} << "APN"
                                 << "" << 1;
    // The terminal ignores command 11, so the value it holds must not show up although the request
    // was sent.
    QTest::newRow("unanswered read")
        << QStringList{"--set", "APN=cmnet", "--no-reply", "11"} << "APN"
        << "" << 1;
    // Any value a write can store comes back whole: the reply's room is the
    // protocol's message, not a buffer of 200 bytes.
    QTest::newRow("value that filled 200 bytes")
        << QStringList{"--set", "K=" + QString(197, 'v')} << "K" << QString(197, 'v') << 1;
    // Key, separator, 198 characters and the closing zero make 201 bytes, where the row before
    // makes exactly 200.
    QTest::newRow("value one past 200 bytes")
        << QStringList{"--set", "K=" + QString(198, 'v')} << "K" << QString(198, 'v') << 1;
    QTest::newRow("value of 1000 characters")
        << QStringList{"--set", "K=" + QString(1000, 'v')} << "K" << QString(1000, 'v') << 1;
    // "K", its zero, the value and its zero: 1024 bytes, one whole message.
    QTest::newRow("value one below the protocol's limit")
        << QStringList{"--set", "K=" + QString(1020, 'v')} << "K" << QString(1020, 'v') << 1;
    // 1 + 1 + 1021 + 1 bytes make 1024, the full message; the row before stays at 1023.
    QTest::newRow("value at the protocol's limit")
        << QStringList{"--set", "K=" + QString(1021, 'v')} << "K" << QString(1021, 'v') << 1;
    // The longest key that goes out. One character more, in the next row, returns an empty value
    // with no request.
    QTest::newRow("key of 198 is sent") << QStringList{} << QString(198, 'k') << "" << 1;
    QTest::newRow("key of 199 is not sent") << QStringList{} << QString(199, 'k') << "" << 0;
}

void OptionExchangeTest::readOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, readsSent);

    OPEN_RIG(terminal, link, arguments);
    // The value is read while the link is open; the requests are counted after it is closed.
    QCOMPARE(ReadOption(link.handle(), key), value);
    link.close();
    QCOMPARE(requestsOf(terminal.finalJournal(), 11).size(), readsSent);
}

void OptionExchangeTest::readOptionOnCurrentLink()
{
    // The extra parentheses keep the commas inside the braces from being taken for separators of
    // macro arguments.
    OPEN_RIG(terminal, link, (QStringList{"--set", "APN=cmnet"}));
    // ReadOption() without a handle uses this global and leaves the status of the call in
    // CommandWord.
    DeviceHandle = link.handle();
    QCOMPARE(ReadOption(QStringLiteral("APN")), QStringLiteral("cmnet"));
    QCOMPARE(CommandWord, std::uint16_t(COMMPRO_STATUS_OK));
    // The empty result alone does not say that the option is missing; the status after it does.
    QCOMPARE(ReadOption(QStringLiteral("MISSING")), QString());
    QCOMPARE(CommandWord, std::uint16_t(COMMPRO_STATUS_NO_SUCH_OPTION));
    // Cleared before the link goes out of scope, so the global does not keep the number of a
    // closed handle.
    DeviceHandle = 0;
}

void OptionExchangeTest::writeOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("scramble");
    QTest::addColumn<bool>("result");
    // One read is expected where the option has a key to compare, and none where it has not.
    QTest::addColumn<int>("reads");
    QTest::addColumn<QStringList>("sent");   // payloads of the writes
    QTest::addColumn<QStringList>("stored"); // as the device took them; "" = refused

    const QStringList cmnet{"--set", "APN=cmnet"};
    // An equal value counts as success without a write, so true means that the device holds the
    // value, not that it was sent.
    QTest::newRow("equal value is not sent")
        << cmnet << "APN=cmnet" << false << true << 1 << QStringList{} << QStringList{};
    // The comparison minds letter case: cmnet and CMNET are different values and the new one is
    // written.
    QTest::newRow("letter case differs") << cmnet << "APN=CMNET" << false << true << 1
                                         << QStringList{"APN=CMNET"} << QStringList{"APN=CMNET"};
    QTest::newRow("empty value equal to empty") << QStringList{"--set", "SSID="} << "SSID=" << false
                                                << true << 1 << QStringList{} << QStringList{};
    // "No such option" means the device holds no value: nothing to send for
    // an empty one, but a non-empty value still goes out.
    QTest::newRow("empty value, option missing")
        << QStringList{} << "SSID=" << false << true << 1 << QStringList{} << QStringList{};
    QTest::newRow("hidden empty value, option missing")
        << QStringList{} << "~Hidden=" << true << true << 1 << QStringList{} << QStringList{};
    QTest::newRow("value, option missing") << QStringList{} << "SSID=Lab" << false << true << 1
                                           << QStringList{"SSID=Lab"} << QStringList{"SSID=Lab"};
    // Any other failed read is no proof that the device holds the empty value.
    QTest::newRow("empty value, read unanswered")
        << QStringList{"--no-reply", "11"} << "SSID=" << false << true << 1 << QStringList{"SSID="}
        << QStringList{"SSID="};
    QTest::newRow("read unanswered, write refused")
        << QStringList{"--no-reply", "11", "--fail-write", "SSID"} << "SSID=" << false << false << 1
        << QStringList{"SSID="} << QStringList{"SSID="};
    // The journal names the option even though the write was made to fail, so the last column is
    // filled and the failure shows in the result.
    QTest::newRow("write fails") << QStringList{"--fail-write", "APN"} << "APN=x" << false << false
                                 << 1 << QStringList{"APN=x"} << QStringList{"APN=x"};
    // Without = there is no key to look up, so the text goes out as it is and the refusal is left
    // to the device.
    QTest::newRow("no = is sent without reading")
        << QStringList{} << "NOEQUALS" << false << false << 0 << QStringList{"NOEQUALS"}
        << QStringList{""};
    // Scrambling is on, yet the text is sent unchanged: without = there is no value to scramble.
    QTest::newRow("hidden without = is sent as is")
        << QStringList{} << "~NOEQUALS" << true << false << 0 << QStringList{"~NOEQUALS"}
        << QStringList{""};
    // An empty key is treated like a missing one: no read, and the device refuses the text.
    QTest::newRow("begins with = is sent without reading")
        << QStringList{} << "=x" << false << false << 0 << QStringList{"=x"} << QStringList{""};
    // The one refusal in this table that happens before anything reaches the wire.
    QTest::newRow("empty option is not sent")
        << QStringList{} << "" << false << false << 0 << QStringList{} << QStringList{};
    QTest::newRow("value holding =")
        << QStringList{} << "URL=http://h/?a=b&c=d" << false << true << 1
        << QStringList{"URL=http://h/?a=b&c=d"} << QStringList{"URL=http://h/?a=b&c=d"};
    // The terminal is set to expect plain values, so the hidden one is taken as sent.
    QTest::newRow("hidden, not scrambled")
        << QStringList{"--os", "PLAIN"} << "~MODEM=2" << false << true << 1
        << QStringList{"~MODEM=2"} << QStringList{"~MODEM=2"};
    // Asking for scrambling affects hidden keys, those that begin with ~; this one goes out plain.
    QTest::newRow("visible key never scrambled")
        << QStringList{} << "MODEM=2" << true << true << 1 << QStringList{"MODEM=2"}
        << QStringList{"MODEM=2"};
}

void OptionExchangeTest::writeOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    QFETCH(bool, scramble);
    QFETCH(bool, result);
    QFETCH(int, reads);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, stored);

    OPEN_RIG(terminal, link, arguments);
    QCOMPARE(WriteOption(link.handle(), option, scramble), result);
    // Lines are journalled before the reply goes out: complete already.
    const auto journal = terminal.journal();
    // The journal masks secret values; the device shows what it took.
    if (result && option.contains('='))
        QCOMPARE(ReadOption(link.handle(), option.section('=', 0, 0)), option.section('=', 1));
    link.close();
    // The expected texts go through journalledOption() so that they are masked in the same way as
    // the journal they are compared with.
    QStringList sentShown, storedShown;
    for (const QString& text : sent)
        sentShown << journalledOption(text);
    for (const QString& text : stored)
        storedShown << journalledOption(text);
    // The journal was taken before the value was read back, so that extra read is not counted
    // here.
    QCOMPARE(requestsOf(journal, 11).size(), reads);
    QCOMPARE(payloads(requestsOf(journal, 12)), sentShown);
    // A refused option is expected as an empty string, which keeps the two lists the same length.
    QCOMPARE(storedOptions(requestsOf(journal, 12)), storedShown);
}

void OptionExchangeTest::overLongHiddenOptionIsRefused()
{
    // 305 characters in all: short enough to send plain, too long once scrambled.
    const QString option = "~KEY=" + QString(300, 'v');
    TerminalRig terminal;
    // The arguments come from the rig itself, so it has to exist before it can be started. They
    // make the stored options available to deviceOptions() later on.
    QVERIFY2(terminal.startTcp(QStringList{"--os", "PLAIN"} + terminal.storeArguments()),
             qPrintable(terminal.error()));
    LinkToTerminal link(terminal.port());
    QVERIFY(link.handle() != 0);
    // The length is checked before sending, so the link stays usable for the plain write that
    // follows.
    QVERIFY_THROWS_EXCEPTION(OptionTooLongError, WriteOption(link.handle(), option, true));
    // Sent plain it is short enough for the library.
    QVERIFY(WriteOption(link.handle(), option, false));
    link.close();
    // A single write in the journal shows that the refused attempt sent nothing, not even a
    // shortened value.
    QCOMPARE(payloads(requestsOf(terminal.finalJournal(), 12)), QStringList{option});
    // Checks the whole value on the device's side, so a truncated one would be noticed.
    QCOMPARE(terminal.deviceOptions().value(QStringLiteral("~KEY")), option.section('=', 1));
}

void OptionExchangeTest::scramblingFollowsOsProbe_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("scrambled");

    QTest::newRow("~OS is NONE") << QStringList{"--os", "NONE"} << true;
    // Written as one argument so that the empty value is passed along; the next row leaves the
    // option out altogether.
    QTest::newRow("~OS is empty") << QStringList{"--os="} << true;
    QTest::newRow("~OS is absent") << QStringList{} << true;
    QTest::newRow("~OS is other text") << QStringList{"--os", "PLAIN"} << false;
    // The text must match NONE exactly: in lower case it counts as any other text and turns
    // scrambling off.
    QTest::newRow("~OS is lower-case none") << QStringList{"--os", "none"} << false;
}

void OptionExchangeTest::scramblingFollowsOsProbe()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, scrambled);

    // A hidden value, a hidden value that holds = itself, and a visible one that must stay plain
    // in either mode.
    const QStringList list{"~MODEM=2", "~URL=a=b", "APN=cmnet"};
    OPEN_RIG(terminal, link, arguments);
    // Starts from the wrong setting, so the comparison after the batch passes only if the probe
    // has set it.
    ScrambleHiddenKeys = !scrambled;
    QCOMPARE(writeOptionBatch(link.handle(), list, noPause()), int(list.size()));
    QCOMPARE(ScrambleHiddenKeys, scrambled);
    // Every entry counted means the device took each hidden value: it
    // refuses one sent in the other form ("2" and "a=b" are no scrambled
    // text, and a scrambled text differs from the plain value read back).
    for (const QString& option : list)
        QCOMPARE(ReadOption(link.handle(), option.section('=', 0, 0)), option.section('=', 1));
    link.close();
    const auto journal = terminal.finalJournal();
    // The probe has to come before the first entry, since its answer decides the form in which
    // hidden values are sent.
    QCOMPARE(payloads(requestsOf(journal, 11)).first(), QStringLiteral("~OS"));

    const auto writes = requestsOf(journal, 12);
    QStringList shown;
    for (const QString& option : list)
        shown << journalledOption(option);
    // What the device stores is the same in both modes; the difference lies in what was sent.
    QCOMPARE(storedOptions(writes), shown);
    // On the wire a scrambled hidden value is no longer the value stored.
    const QStringList sent = payloads(writes);
    // Guards the loop, which uses one index for both lists.
    QCOMPARE(sent.size(), shown.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        // With scrambling on, ~MODEM and ~URL must differ from their plain text, while APN is
        // still compared for equality.
        if (scrambled && shown.at(i).startsWith(QLatin1Char('~')))
            QVERIFY2(sent.at(i) != shown.at(i), qPrintable(sent.at(i)));
        else
            QCOMPARE(sent.at(i), shown.at(i));
    }
}

void OptionExchangeTest::batchCounts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("list");
    // Counts the entries the device holds afterwards, including those that were equal and not
    // sent.
    QTest::addColumn<int>("onDevice");
    QTest::addColumn<QStringList>("sent");

    const QStringList nine{"K1=a", "K2=b", "K3=c", "K4=d", "K5=e", "K6=f", "K7=g", "K8=h", "K9=i"};
    QStringList nineSent = nine;
    // Index 4 is where K5 already stands, so the list runs K4, K5, K5, K6: the retry follows its
    // first attempt directly and does not wait for the end of the batch.
    nineSent.insert(4, QStringLiteral("K5=e")); // written twice: the retry
    QTest::newRow("one of nine fails twice")
        << QStringList{"--fail-write", "K5"} << nine << 8 << nineSent;
    // Both entries count although nothing is written.
    QTest::newRow("all already equal") << QStringList{"--set", "K1=a", "--set", "K2=b"}
                                       << QStringList{"K1=a", "K2=b"} << 2 << QStringList{};
    QTest::newRow("empty list") << QStringList{} << QStringList{} << 0 << QStringList{};
    // Sent in the wrong form a hidden value is stored as the text sent.
    QTest::newRow("~OS unanswered: hidden options are not sent")
        << QStringList{"--os", "NONE", "--no-reply", "11"} << QStringList{"~MODEM=2", "APN=cmnet"}
        << 1 << QStringList{"APN=cmnet"};
}

void OptionExchangeTest::batchCounts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, list);
    QFETCH(int, onDevice);
    QFETCH(QStringList, sent);

    QList<std::tuple<int, int, QString>> progress;
    int eventRounds = 0;
    BatchPacing pacing = noPause();
    // Counts the calls that let the caller handle its events.
    pacing.processEvents = [&] { ++eventRounds; };
    pacing.progress = [&](int position, int total, const QString& key) {
        progress.append({position, total, key});
    };

    OPEN_RIG(terminal, link, arguments);
    // With ~OS unanswered the visible option still goes out. Its own read fails as well, which
    // does not prove the value equal, so it is written and makes the count 1.
    QCOMPARE(writeOptionBatch(link.handle(), list, pacing), onDevice);
    link.close();
    const auto journal = terminal.finalJournal();
    QCOMPARE(payloads(requestsOf(journal, 12)), sent);
    // The probe is sent even for an empty list. value(0) gives an empty string if there were no
    // reads, so the check fails instead of reaching past the end.
    QCOMPARE(payloads(requestsOf(journal, 11)).value(0), QStringLiteral("~OS"));

    // One round for each entry, not for each write: the list of nine sends ten writes and still
    // gives nine rounds.
    QCOMPARE(eventRounds, int(list.size()));
    QCOMPARE(progress.size(), list.size());
    for (int i = 0; i < progress.size(); ++i) {
        // Positions start at 1, so the last one equals the total.
        QCOMPARE(std::get<0>(progress[i]), i + 1);
        QCOMPARE(std::get<1>(progress[i]), int(list.size()));
        // Only the key reaches the progress display, never the value.
        QCOMPARE(std::get<2>(progress[i]), list[i].section('=', 0, 0));
    }
}

void OptionExchangeTest::retryRepeatsComparison()
{
    // Replies: 1 session open, 2 "~OS", 3 read of APN, 4 the write. The write's
    // reply is damaged, so the library times out although the device stored
    // the value; the retry's read then finds it equal and sends nothing more.
    OPEN_RIG(terminal, link, (QStringList{"--bad-crc", "4"}));
    QCOMPARE(writeOptionBatch(link.handle(), {QStringLiteral("APN=cmnet")}, noPause()), 1);
    link.close();
    const auto journal = terminal.finalJournal();
    // The probe appears once: a retry repeats the read of its option but not the question about
    // ~OS.
    QCOMPARE(payloads(requestsOf(journal, 11)), (QStringList{"~OS", "APN", "APN"}));
    QCOMPARE(payloads(requestsOf(journal, 12)), QStringList{"APN=cmnet"});
}

void OptionExchangeTest::stoppedBatchSendsNothingAfterTheEntryInHand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("stopDuring"); // entry during which the stop is asked for
    QTest::addColumn<int>("onDevice");
    QTest::addColumn<QStringList>("sent");

    // A stop does not cut an entry short: it is still written and counted, and the batch ends
    // after it.
    QTest::newRow("during the first entry") << QStringList{} << 1 << 1 << QStringList{"K1=a"};
    QTest::newRow("during the third entry")
        << QStringList{} << 3 << 3 << QStringList{"K1=a", "K2=b", "K3=c"};
    // A stop during the last entry gives the same count as a batch that ran to its end.
    QTest::newRow("during the last entry: nothing was left")
        << QStringList{} << 4 << 4 << QStringList{"K1=a", "K2=b", "K3=c", "K4=d"};
    // A silent device would make the retry cost another round of time-outs.
    QTest::newRow("during a refused entry: no retry")
        << QStringList{"--fail-write", "K2"} << 2 << 1 << QStringList{"K1=a", "K2=b"};
}

void OptionExchangeTest::stoppedBatchSendsNothingAfterTheEntryInHand()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, stopDuring);
    QFETCH(int, onDevice);
    QFETCH(QStringList, sent);

    int entryInHand = 0;
    BatchPacing pacing = noPause();
    // Progress tells the test which entry is in hand, which lets the stop depend on position and
    // not on time.
    pacing.progress = [&](int position, int, const QString&) { entryInHand = position; };
    // For stopDuring 3 this is false during entries 1 and 2 and true from entry 3 on. It stays
    // true, as a stop once asked for is not taken back.
    pacing.stopRequested = [&] { return entryInHand >= stopDuring; };

    OPEN_RIG(terminal, link, arguments);
    QCOMPARE(writeOptionBatch(link.handle(), {"K1=a", "K2=b", "K3=c", "K4=d"}, pacing), onDevice);
    link.close();
    const auto journal = terminal.finalJournal();
    QCOMPARE(payloads(requestsOf(journal, 12)), sent);
    // The entry after the stop must not be announced either.
    QCOMPARE(entryInHand, stopDuring);
    // Read before each write, nothing read after the entry in hand.
    QCOMPARE(requestsOf(journal, 11).size(), 1 + sent.size());
}

void OptionExchangeTest::batchPausesBetweenEntries()
{
    const QStringList list{"K1=a", "K2=b", "K3=c"};
    OPEN_RIG(terminal, link, QStringList{});
    // No pacing is passed, so the default one applies and the batch really waits.
    QCOMPARE(writeOptionBatch(link.handle(), list), int(list.size()));
    link.close();
    const auto writes = requestsOf(terminal.finalJournal(), 12);
    QCOMPARE(writes.size(), list.size());
    // Starts at the second write, as the pause is measured from the one before it. The times are
    // the terminal's own, and just the lower bound is checked, so a slow machine can not fail the
    // test.
    for (int i = 1; i < writes.size(); ++i)
        QVERIFY2(writes[i - 1].time.msecsTo(writes[i].time) >= BatchPauseMs,
                 qPrintable(QStringLiteral("entry %1 came too early").arg(i + 1)));
}

void OptionExchangeTest::controlCommands_data()
{
    // 0 disables, 1 enables and 2 restarts the device.
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("commands");

    QTest::newRow("disable") << 0 << QStringList{"1003"};
    // Enabling takes three commands, and their order is part of what is checked.
    QTest::newRow("enable") << 1 << QStringList{"1002", "1002", "1014"};
    QTest::newRow("restart") << 2 << QStringList{"1004"};
}

void OptionExchangeTest::controlCommands()
{
    QFETCH(int, action);
    QFETCH(QStringList, commands);

    OPEN_RIG(terminal, link, QStringList{});
    // Restarting returns whether it worked; for the other two the status in CommandWord is what
    // the test looks at.
    if (action == 2)
        QVERIFY(RestartDevice(link.handle(), CommandWord));
    else
        SetDeviceEnabledOn(link.handle(), action == 1, CommandWord);
    // Checked before the link is closed, so it is the status of the command under test.
    QCOMPARE(CommandWord, std::uint16_t(COMMPRO_STATUS_OK));
    link.close();
    // The column fetched above has the same name and hides the helper function, hence the leading
    // colons.
    QStringList sent = ::commands(terminal.finalJournal());
    // Session open and close frame every link.
    QCOMPARE(sent.takeFirst(), QStringLiteral("1"));
    // With both ends taken off, what is left is exactly what the control call sent.
    QCOMPARE(sent.takeLast(), QStringLiteral("2"));
    QCOMPARE(sent, commands);
}

QTEST_GUILESS_MAIN(OptionExchangeTest)
#include "tst_option_exchange.moc"
