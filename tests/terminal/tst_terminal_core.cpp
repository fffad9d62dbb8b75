// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated device's request handling, driven with plain bytes.
#include "hex_bytes.h"
#include "libcommpro/commpro.h"
#include "libcommpro/frame.h"
#include "terminal/device.h"
#include "terminal/fleet.h"
#include "terminal/fleet_address.h"
#include "terminal/listen_address.h"
#include "terminal/option_store.h"
#include "terminal/options.h"
#include "terminal/request_log.h"
#include "terminal/scramble.h"
#include "terminal/secrets.h"
#include "terminal_process.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/stat.h>

using namespace quillon::terminal;
using commpro::Frame;
using commpro::FrameKind;
using quillon::testing::Bytes;
using quillon::testing::hex;

namespace
{

// Drives a simulated device through encoded request frames and checks three things after each
// exchange: the decoded reply, the option store and the journal. The frame builders feed Device,
// whose session consumes the bytes, changes the store it was given and logs as it goes; the
// replies are decoded again before they are compared. Later groups call the store, the journal
// file, the command-line parser and the fleet builder directly. Most groups are tables of rows run
// by one parameterised body. Faults belong in the config before a device is built from it, and
// presets in the store before the first request.
Bytes request(std::uint16_t code, const std::string& text, std::uint16_t seq = 1,
              std::uint16_t device = 0, bool zero = true)
{
    Frame f{FrameKind::Request, device, seq, code, Bytes(text.begin(), text.end())};
    // The terminating zero is counted in the payload length, so "APN" travels as 4 bytes. The
    // device also accepts the text without it, which the ReadWithoutZero row checks by passing
    // zero = false.
    if (zero)
        f.payload.push_back(0);
    if (text.empty() && !zero)
        f.payload.clear();
    return commpro::encodeFrame(f);
}

Bytes bare(std::uint16_t code, std::uint16_t seq = 1, std::uint16_t device = 0)
{
    // The payload is empty here, not even a zero byte, whereas request() with an empty text still
    // sends a single zero. Session and control commands go out in this form.
    return commpro::encodeFrame(Frame{FrameKind::Request, device, seq, code, {}});
}

std::string text(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// A device with its own store and a journal kept in memory.
struct Device {
    // The config is taken by value, so a fault must be set before the device is constructed;
    // changing the caller's copy afterwards has no effect on the session. Presets are different:
    // they go straight into the store member and can be added until the request that needs them.
    explicit Device(DeviceConfig c = {}) : config(std::move(c))
    {
        // A temporary file from tmpfile() has no name to clean up and vanishes when the destructor
        // closes it. The log writes to the same stream that journalText() reads.
        journalFile = std::tmpfile();
        journal = std::make_unique<RequestLog>(journalFile);
        session = std::make_unique<DeviceSession>(config, store, *journal, 1);
    }
    ~Device() { std::fclose(journalFile); }

    // Replies decoded from everything the session sent back.
    std::vector<Frame> send(const Bytes& bytes)
    {
        // The decoder is new for each call, so a reply only counts if all of its bytes come out of
        // this one consume(). The session itself lives on between calls and may hold half a
        // request from an earlier one.
        commpro::FrameDecoder decoder(FrameKind::Reply);
        for (const auto& out : session->consume(bytes)) {
            decoder.feed(out.bytes);
            lastDrop = out.dropAfter;
        }
        std::vector<Frame> frames;
        // Draining the decoder until it has nothing more yields every intact reply. Bytes that
        // form no valid frame, such as leading noise or a damaged reply, simply add nothing to the
        // result.
        while (auto f = decoder.next())
            frames.push_back(*f);
        return frames;
    }
    std::uint16_t status(const Bytes& bytes)
    {
        const auto frames = send(bytes);
        // Zero stands for anything but exactly one decodable reply: silence, a damaged frame or
        // several frames. It equals none of the status codes the tests expect, so such a case
        // fails the comparison instead of passing by accident.
        return frames.size() == 1 ? frames[0].code : 0;
    }
    std::string journalText()
    {
        // The log and this reader share one stream, so pending output is flushed before the
        // position goes back to the start. Reading on to the end of the file matters too: only
        // there may the stream switch back to writing, and later journal lines are appended after
        // the existing ones. That is what lets a test take the journal, send more and take it
        // again.
        std::fflush(journalFile);
        std::rewind(journalFile);
        std::string all;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, journalFile))
            all += buffer;
        return all;
    }

    // The order of these members matters: the session is built from the config, the store and the
    // log, and members are destroyed in reverse, so the session goes first while the others still
    // exist.
    DeviceConfig config;
    OptionStore store;
    std::FILE* journalFile;
    std::unique_ptr<RequestLog> journal;
    std::unique_ptr<DeviceSession> session;
    bool lastDrop = false;
};

// --- scrambling vectors ----------------------------------------------------

struct ScrambleRow {
    // The sent form is the key byte in hex, followed by each value byte XORed with the byte sent
    // just before it. For "a=b" with key FE: 61^FE = 9F, 3D^9F = A2, 62^A2 = C0, giving FE9FA2C0.
    // Because the key travels in front, unscrambling needs no other input.
    std::string value;
    std::uint8_t key;
    std::string sent;
};

class ScrambleVectors : public ::testing::TestWithParam<ScrambleRow>
{
};

TEST_P(ScrambleVectors, ScramblesAndUnscramblesBothWays)
{
    const auto& row = GetParam();
    EXPECT_EQ(scrambleValue(row.value, row.key), row.sent);
    EXPECT_EQ(unscrambleValue(row.sent), row.value);
}

INSTANTIATE_TEST_SUITE_P(Vectors, ScrambleVectors,
                         ::testing::Values(ScrambleRow{"2", 0x5A, "5A68"},
                                           ScrambleRow{"1", 0x01, "0130"},
                                           ScrambleRow{"a=b", 0xFE, "FE9FA2C0"},
                                           ScrambleRow{"", 0x00, "00"}));

class MalformedScramble : public ::testing::TestWithParam<std::string>
{
};

// Refusal covers text without even a key byte, an odd number of digits and characters that are not
// hex, blanks included. It also covers a value that would contain a zero byte: 4141 has key 41 and
// then 41^41 = 0, which would end the option text early.
TEST_P(MalformedScramble, IsRefused)
{
    EXPECT_FALSE(unscrambleValue(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Rows, MalformedScramble,
                         ::testing::Values("", "5", "5A6", "5G68", "5A 68", "4141" /* zero */,
                                           "0000"));

TEST(Scramble, LowerCaseHexAndZeroKeyAreAccepted)
{
    EXPECT_EQ(unscrambleValue("fe9fa2c0"), "a=b");
    EXPECT_EQ(unscrambleValue("0032"), "2");
}

// --- request handling ------------------------------------------------------

TEST(DeviceVectors, AnswersSessionOpenWithTheVectorBytes)
{
    DeviceConfig config;
    config.deviceNumber = 1;
    Device device(config);
    // Multi-byte fields are little-endian. After the four leading bytes come device 01 00,
    // sequence 01 00, command 01 00 and length 00 00; the reply repeats device and sequence and
    // carries D0 07, which is 0x07D0 = 2000, in the place of the command.
    const auto out = device.session->consume(hex("A5 5A 01 01 01 00 01 00 01 00 00 00 2D AD"));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, hex("A5 5A 01 02 01 00 01 00 D0 07 00 00 4E DB"));
}

TEST(DeviceVectors, AnswersReadOfOsWithTheVectorBytes)
{
    Device device;
    // The reply payload is the key and the value, each ended by a zero: "~OS" takes 4 bytes and
    // "NONE" takes 5, which is the length 09 00 in the expected frame.
    device.store.preset("~OS", "NONE");
    const auto out =
        device.session->consume(hex("A5 5A 01 01 00 00 02 00 0B 00 04 00 7E 4F 53 00 5F B8"));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes,
              hex("A5 5A 01 02 00 00 02 00 D0 07 09 00 7E 4F 53 00 4E 4F 4E 45 00 63 03"));
}

TEST(DeviceVectors, StoresTheVectorWriteAndAcceptsControlRequests)
{
    Device device;
    // The request is command 0C, which is 12, with length 0A: "APN=cmnet" has 9 characters and the
    // zero makes 10. The zero must not end up in the stored value. The second frame carries EB 03,
    // which is 1003.
    EXPECT_EQ(device.status(
                  hex("A5 5A 01 01 00 00 03 00 0C 00 0A 00 41 50 4E 3D 63 6D 6E 65 74 00 96 40")),
              COMMPRO_STATUS_OK);
    EXPECT_EQ(device.store.get("APN"), "cmnet");
    EXPECT_EQ(device.status(hex("A5 5A 01 01 00 00 05 00 EB 03 00 00 4E 59")), COMMPRO_STATUS_OK);
}

struct RequestRow {
    // GoogleTest builds the test's name from this through the lambda at the end of the table, so
    // it must be unique within the table and hold only letters, digits and underscores.
    const char* name;
    // Left empty, the store has no "~OS" at all, which is a different case from a row that presets
    // it to some text.
    std::optional<std::string> os;
    Bytes request;
    std::uint16_t status;
    std::optional<std::string> storedKey;   // checked when set
    std::optional<std::string> storedValue; // nullopt: key must be absent
};

class Requests : public ::testing::TestWithParam<RequestRow>
{
};

TEST_P(Requests, AnswerAndStore)
{
    const auto& row = GetParam();
    Device device;
    // The preset decides how a hidden key, one starting with "~", is read on a write. With "~OS"
    // missing, empty or exactly "NONE" the value must arrive scrambled; with any other text it is
    // stored as it came.
    if (row.os)
        device.store.preset("~OS", *row.os);
    device.store.preset("APN", "cmnet");
    EXPECT_EQ(device.status(row.request), row.status);
    // Rows without a stored key check the status alone. Comparing optionals lets one line cover
    // both outcomes: a row with no stored value demands that the key is absent, so a refused write
    // must leave nothing behind.
    if (row.storedKey) {
        EXPECT_EQ(device.store.get(*row.storedKey), row.storedValue);
    }
}

// Some rows hinge on details. Only the first "=" splits key from value, so "URL=a=b" stores "a=b".
// The text with an embedded zero is given its length, 7, since a plain literal would stop at the
// zero. "none" in lower case counts as a set system, so "2" is stored as it is, although it would
// be refused as scrambled text. Writing "~OS" itself is judged by the value before the write: 0130
// decodes to 30^01 = 31, which is "1".
INSTANTIATE_TEST_SUITE_P(
    Table, Requests,
    ::testing::Values(
        RequestRow{"ReadKnown", {}, request(11, "APN"), COMMPRO_STATUS_OK},
        RequestRow{"ReadUnknown", {}, request(11, "NOPE"), COMMPRO_STATUS_NO_SUCH_OPTION},
        RequestRow{"ReadEmptyKey", {}, request(11, ""), COMMPRO_STATUS_NO_SUCH_OPTION},
        RequestRow{"ReadWithoutZero", {}, request(11, "APN", 1, 0, false), COMMPRO_STATUS_OK},
        RequestRow{"WritePlain", {}, request(12, "User=bob"), COMMPRO_STATUS_OK, "User", "bob"},
        RequestRow{"WriteEmptyValue", {}, request(12, "User="), COMMPRO_STATUS_OK, "User", ""},
        RequestRow{
            "WriteValueWithEquals", {}, request(12, "URL=a=b"), COMMPRO_STATUS_OK, "URL", "a=b"},
        RequestRow{"WriteNoEquals", {}, request(12, "User"), COMMPRO_STATUS_REFUSED, "User", {}},
        RequestRow{"WriteEmptyKey", {}, request(12, "=x"), COMMPRO_STATUS_REFUSED, "", {}},
        RequestRow{"WriteIgnoresBytesAfterZero",
                   {},
                   request(12, std::string("A=1\0B=2", 7)),
                   COMMPRO_STATUS_OK,
                   "A",
                   "1"},
        RequestRow{"HiddenScrambledWhenOsMissing",
                   {},
                   request(12, "~MODEM=5A68"),
                   COMMPRO_STATUS_OK,
                   "~MODEM",
                   "2"},
        RequestRow{"HiddenScrambledWhenOsEmpty", "", request(12, "~AuthServer=0130"),
                   COMMPRO_STATUS_OK, "~AuthServer", "1"},
        RequestRow{"HiddenScrambledWhenOsNone", "NONE", request(12, "~URL=FE9FA2C0"),
                   COMMPRO_STATUS_OK, "~URL", "a=b"},
        RequestRow{"HiddenPlainWhenOsSet", "LINUX", request(12, "~MODEM=5A68"), COMMPRO_STATUS_OK,
                   "~MODEM", "5A68"},
        RequestRow{"NoneIsCaseSensitive", "none", request(12, "~MODEM=2"), COMMPRO_STATUS_OK,
                   "~MODEM", "2"},
        RequestRow{"HiddenMalformedHex",
                   {},
                   request(12, "~MODEM=5"),
                   COMMPRO_STATUS_REFUSED,
                   "~MODEM",
                   {}},
        RequestRow{"HiddenDecodesToZero",
                   {},
                   request(12, "~MODEM=4141"),
                   COMMPRO_STATUS_REFUSED,
                   "~MODEM",
                   {}},
        RequestRow{"OsWriteUsesOldOs", {}, request(12, "~OS=0130"), COMMPRO_STATUS_OK, "~OS", "1"},
        RequestRow{"UnknownCommand", {}, bare(77), COMMPRO_STATUS_UNKNOWN_COMMAND},
        RequestRow{"Enable", {}, bare(1002), COMMPRO_STATUS_OK},
        RequestRow{"Disable", {}, bare(1003), COMMPRO_STATUS_OK},
        RequestRow{"Restart", {}, bare(1004), COMMPRO_STATUS_OK},
        RequestRow{"Refresh", {}, bare(1014), COMMPRO_STATUS_OK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Device, ReadReplyCarriesKeyAndValue)
{
    Device device;
    device.store.preset("~MODEM", "2");
    const auto replies = device.send(request(11, "~MODEM", 9));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].sequence, 9);
    // The literal is written in two pieces because "\02" would be read as one octal escape instead
    // of a zero followed by the digit 2. The length 9 is 6 + 1 for the key and 1 + 1 for the
    // value, and it keeps both zeros in the string.
    EXPECT_EQ(text(replies[0].payload), std::string("~MODEM\0"
                                                    "2\0",
                                                    9));
}

TEST(Device, AnswersOwnNumberAndZeroOnly)
{
    DeviceConfig config;
    config.deviceNumber = 5;
    Device device(config);
    // Number 0 addresses whichever device is listening, so it is answered alongside the device's
    // own number 5. A frame for 6 gets no reply, but the journal still records it as ignored.
    EXPECT_EQ(device.send(bare(1, 1, 5)).size(), 1u);
    EXPECT_EQ(device.send(bare(1, 2, 0)).size(), 1u);
    EXPECT_TRUE(device.send(bare(1, 3, 6)).empty());
    EXPECT_NE(device.journalText().find("ignored cmd=1 seq=3 device=6"), std::string::npos);
}

TEST(Device, StoresHiddenValueUnscrambledAndRestartsAtSessionClose)
{
    Device device;
    // The scrambled 5A68 decodes to "2", since 68^5A = 32. The store gets the decoded value, while
    // the journal line shows both the payload as received and the option as understood.
    device.send(request(12, "~MODEM=5A68", 1));
    device.send(bare(1004, 2));
    EXPECT_EQ(device.store.get("~MODEM"), "2");
    const std::string before = device.journalText();
    EXPECT_NE(
        before.find("request cmd=12 seq=1 device=0 payload=\"~MODEM=5A68\" option=\"~MODEM=2\""),
        std::string::npos)
        << before;
    EXPECT_NE(before.find("reply cmd=12 seq=1 status=2000"), std::string::npos);
    EXPECT_NE(before.find("restart-requested"), std::string::npos);
    // The leading space and the newline tell the event " restart" apart from "restart-requested",
    // which is already in the journal. Command 1004 only notes the wish; the restart itself waits
    // until command 2 closes the session.
    EXPECT_EQ(before.find(" restart\n"), std::string::npos);
    device.send(bare(2, 3));
    EXPECT_NE(device.journalText().find(" restart\n"), std::string::npos);
}

// --- secrets in the journal -------------------------------------------------

struct SecretRow {
    const char* name;
    std::string key;
    std::string value;
    bool secret;
};

class JournalSecrets : public ::testing::TestWithParam<SecretRow>
{
};

TEST_P(JournalSecrets, ValueIsMaskedOnlyForSecretKeys)
{
    const auto& row = GetParam();
    Device device;
    device.store.preset("~OS", "LINUX"); // hidden values arrive plain
    // Writing and then reading puts the value into the request line and into the reply path, so
    // the search through the whole journal below covers both directions.
    ASSERT_EQ(device.status(request(12, row.key + "=" + row.value)), 2000);
    ASSERT_EQ(device.status(request(11, row.key, 2)), 2000);
    EXPECT_EQ(device.store.get(row.key), row.value);
    const std::string journal = device.journalText();
    const std::string shown = row.key + "=" + (row.secret ? "***" : row.value);
    // The same shown text has to appear twice, once as the raw payload and once as the option, so
    // masking only one of the two would still fail here.
    EXPECT_NE(journal.find("payload=\"" + shown + "\" option=\"" + shown + "\""), std::string::npos)
        << journal;
    // An empty value is left out because find() reports an empty text at position 0 of any string,
    // which would look like a leak.
    if (row.secret && !row.value.empty()) {
        EXPECT_EQ(journal.find(row.value), std::string::npos) << journal;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, JournalSecrets,
    ::testing::Values(SecretRow{"ModemPassword", "ModemPassword", "s3cr3t-pw", true},
                      SecretRow{"OtherCase", "modempassword", "s3cr3t-pw", true},
                      SecretRow{"WepKey1", "Key1Str", "abcdeabcde", true},
                      SecretRow{"WepKey4", "Key4Str", "0123456789abc", true},
                      SecretRow{"Passphrase", "WPAPSK", "long passphrase", true},
                      SecretRow{"HiddenModem", "~MODEM", "hidden-two", false},
                      SecretRow{"HiddenAny", "~Whatever", "value", false},
                      SecretRow{"EmptySecret", "ModemPassword", "", true},
                      SecretRow{"Apn", "APN", "cmnet", false},
                      SecretRow{"KeyType", "Key1Type", "1", false},
                      SecretRow{"UserName", "ModemUserName", "user", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JournalSecrets, RefusedAndFailedWritesAreMaskedToo)
{
    DeviceConfig config;
    // The key is made to fail in the store, so the request is well formed and gets as far as the
    // write: 2004. The second request fails earlier, while its value is being decoded: 2003.
    // Masking has to work on both paths.
    config.faults.failWriteKeys.insert("WPAPSK");
    Device device(config);
    EXPECT_EQ(device.status(request(12, "WPAPSK=topsecretphrase")), 2004);
    // Scrambling expected (no ~OS) but the value is no hex: refused.
    EXPECT_EQ(device.status(request(12, "~MODEM=plainsecret", 2)), 2003);
    const std::string journal = device.journalText();
    EXPECT_EQ(journal.find("topsecretphrase"), std::string::npos) << journal;
    // A hidden key is no secret: its refused value is journalled as it came.
    EXPECT_NE(journal.find("plainsecret"), std::string::npos) << journal;
}

TEST(JournalSecrets, MaskKeepsTextThatIsNoSecretOption)
{
    // Text without "=" is not an option and stays as it is, even when it spells a secret key. With
    // several "=" the first one ends the key, and everything after it is masked together, so "a=b"
    // leaves no remnant.
    EXPECT_EQ(maskSecretOption("ModemPassword"), "ModemPassword");
    EXPECT_EQ(maskSecretOption("APN=a=b"), "APN=a=b");
    EXPECT_EQ(maskSecretOption("WPAPSK=a=b"), "WPAPSK=***");
    EXPECT_EQ(maskSecretOption("=x"), "=x");
}

TEST(Device, RestartHappensOnDisconnectToo)
{
    Device device;
    device.send(bare(1004, 1));
    // Ending the session without command 2 stands for a link that just drops. The pending restart
    // is carried out then as well, and it is journalled ahead of the disconnect.
    device.session->end();
    const std::string journal = device.journalText();
    const auto restart = journal.find(" restart\n");
    ASSERT_NE(restart, std::string::npos);
    EXPECT_LT(restart, journal.find(" disconnect\n"));
}

TEST(Device, QuotesAwkwardPayloadsInTheJournal)
{
    // Quotes and backslashes get a backslash, and bytes that cannot be printed become \x and two
    // hex digits. A newline therefore turns into \x0A and one event stays on one journal line,
    // which the line-based readers depend on.
    EXPECT_EQ(quoteJournalText("a\"b\\c\n\xFF"), "\"a\\\"b\\\\c\\x0A\\xFF\"");
    Device device;
    device.send(request(12, "K=\"v\""));
    EXPECT_NE(device.journalText().find("option=\"K=\\\"v\\\"\""), std::string::npos);
}

// --- faults ----------------------------------------------------------------

TEST(DeviceFaults, FailWriteAnswersStoreFailedAndKeepsTheOldValue)
{
    DeviceConfig config;
    config.faults.failWriteKeys = {"APN"};
    Device device(config);
    device.store.preset("APN", "old");
    // The injected failure hits only the listed key and is reported as a store failure, not as a
    // refusal. The old value must survive, and the next write to another key goes through.
    EXPECT_EQ(device.status(request(12, "APN=new")), COMMPRO_STATUS_STORE_FAILED);
    EXPECT_EQ(device.store.get("APN"), "old");
    EXPECT_EQ(device.status(request(12, "User=x")), COMMPRO_STATUS_OK);
}

TEST(DeviceFaults, NoReplyLeavesOnlyThatCommandUnanswered)
{
    DeviceConfig config;
    config.faults.noReplyCommands = {11};
    Device device(config);
    // Only command 11 is silent. The following session open is answered normally, so the fault
    // neither ends the session nor holds up later requests.
    EXPECT_TRUE(device.send(request(11, "APN")).empty());
    EXPECT_EQ(device.status(bare(1)), COMMPRO_STATUS_OK);
}

// A refused restart is answered and restarts nothing; a hang-up answers
// nothing and drops the link, and the restart it was asked for still happens.
TEST(DeviceFaults, RefusedRestartIsAnsweredAndRestartsNothing)
{
    DeviceConfig config;
    config.faults.refusedCommands = {1004};
    Device device(config);
    EXPECT_EQ(device.status(bare(1004)), COMMPRO_STATUS_REFUSED);
    // Closing the session is the moment a pending restart would take place, so the check for none
    // comes after it. takeRestart() staying false shows that the refused command left no request
    // behind.
    EXPECT_EQ(device.status(bare(2, 2)), COMMPRO_STATUS_OK);
    EXPECT_FALSE(device.session->takeRestart());
    EXPECT_EQ(device.journalText().find("restart-requested"), std::string::npos);
}

TEST(DeviceFaults, HangUpDropsTheLinkUnanswered)
{
    DeviceConfig config;
    config.faults.hangUpCommands = {1004};
    Device device(config);
    EXPECT_EQ(device.status(bare(1)), COMMPRO_STATUS_OK);
    const auto out = device.session->consume(bare(1004, 2));
    // A hang-up still yields one output entry: it has no bytes and only tells the caller to drop
    // the link. From then on the session answers nothing, and the restart is available once end()
    // has run.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].bytes.empty());
    EXPECT_TRUE(out[0].dropAfter);
    EXPECT_TRUE(device.session->consume(bare(1, 3)).empty());
    device.session->end();
    EXPECT_TRUE(device.session->takeRestart());
}

TEST(DeviceFaults, GarbageBeforeRepliesStillDecodes)
{
    DeviceConfig config;
    config.faults.garbage = true;
    Device device(config);
    const auto out = device.session->consume(bare(1));
    ASSERT_EQ(out.size(), 1u);
    // Being longer than the noise alone shows that noise and reply are in the same output entry.
    // The second exchange then goes through the frame decoder, which has to skip the noise to find
    // the reply.
    EXPECT_GT(out[0].bytes.size(), kNoise.size());
    EXPECT_EQ(device.send(bare(1, 2)).size(), 1u);
}

TEST(DeviceFaults, BadCrcDamagesEveryNthReply)
{
    DeviceConfig config;
    config.faults.badCrcEvery = 2;
    Device device(config);
    std::vector<std::size_t> decoded;
    // The count runs over the whole session, not over one call: with 2, replies 1 and 3 decode
    // while 2 and 4 are damaged and drop out, giving 1, 0, 1, 0.
    for (std::uint16_t seq = 1; seq <= 4; ++seq)
        decoded.push_back(device.send(bare(1, seq)).size());
    EXPECT_EQ(decoded, (std::vector<std::size_t>{1, 0, 1, 0}));
}

TEST(DeviceFaults, CloseAfterDropsAfterTheNthRequest)
{
    DeviceConfig config;
    config.faults.closeAfter = 2;
    Device device(config);
    // All three frames arrive in one block, so the session must stop in the middle of its input.
    // The second request gets its reply with the drop mark, the third is never answered, and input
    // after that is ignored. A read of a missing option counts as a request like any other.
    Bytes three = bare(1, 1);
    for (auto b : {bare(11, 2), bare(11, 3)})
        three.insert(three.end(), b.begin(), b.end());
    const auto out = device.session->consume(three);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[0].dropAfter);
    EXPECT_TRUE(out[1].dropAfter);
    EXPECT_TRUE(device.session->consume(bare(1, 4)).empty());
}

// --- robustness ------------------------------------------------------------

TEST(DeviceRobustness, SurvivesRandomBytesAndStillAnswersAfterwards)
{
    // The fixed seed makes every run produce the same bytes, so a failing round number can be
    // reproduced.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        Device device;
        // Lengths run from 0 to 2999. The loop below therefore adds to the index instead of
        // subtracting from the size, which would wrap around for a block shorter than three bytes.
        Bytes noise(std::size_t(random() % 3000));
        for (auto& b : noise)
            b = std::uint8_t(random());
        // Sprinkle magic so the decoder has to chase candidate frames.
        for (std::size_t i = 0; i + 3 < noise.size(); i += 97) {
            noise[i] = 0xA5;
            noise[i + 1] = 0x5A;
            noise[i + 2] = 0x01;
            noise[i + 3] = 0x01;
        }
        device.session->consume(noise);
        // A frame that claims a huge payload is not waited for.
        device.session->consume(hex("A5 5A 01 01 00 00 01 00 01 00 FF FF"));
        // A candidate cut off at the end of the noise legitimately waits for
        // its payload; a frame's worth of zeros completes and refutes it.
        device.session->consume(Bytes(commpro::kMaxFrameSize, 0));
        const auto replies = device.send(bare(1, 77));
        // Only the last reply is checked, by its sequence number, so an answer to something the
        // session still had buffered does no harm. What counts is that a proper request gets
        // through after the noise.
        ASSERT_FALSE(replies.empty()) << "round " << round;
        EXPECT_EQ(replies.back().sequence, 77);
    }
}

TEST(DeviceRobustness, TruncatedFrameWaitsForTheRestByteByByte)
{
    Device device;
    const Bytes frame = request(12, "APN=x", 4);
    std::size_t replies = 0;
    // The session collects the pieces between calls, while each call decodes replies afresh. The
    // sum of 1 means the reply came out whole, in one call, and that no shorter prefix was
    // answered.
    for (std::uint8_t b : frame)
        replies += device.send(Bytes{b}).size();
    EXPECT_EQ(replies, 1u);
    EXPECT_EQ(device.store.get("APN"), "x");
}

// --- store -----------------------------------------------------------------

TEST(OptionStore, PersistsAcrossInstancesWithEscapes)
{
    quillon::testing::TemporaryDirectory dir;
    const std::string path = dir.file("options.txt");
    {
        OptionStore store(path);
        // No file exists yet in the new directory, and loading still succeeds: a missing file
        // counts as an empty store.
        ASSERT_TRUE(store.load(nullptr));
        // The value holds the characters that could break a file of key=value lines: a backslash,
        // a newline and an "=". All three must come back unchanged from the second instance.
        ASSERT_TRUE(store.set("APN", "cm\\net\nx=y"));
        ASSERT_TRUE(store.set("~OS", "NONE"));
    }
    OptionStore again(path);
    ASSERT_TRUE(again.load(nullptr));
    EXPECT_EQ(again.get("APN"), "cm\\net\nx=y");
    EXPECT_EQ(again.get("~OS"), "NONE");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file may be left behind";
}

TEST(OptionStore, FailedSaveKeepsOldValueAndReportsFailure)
{
    // The directory does not exist, so each save fails. preset() works all the same because it
    // changes only memory; set() must undo its change when the file cannot be written, for an
    // existing key as well as for a new one.
    OptionStore store("/nonexistent-dir-for-quillon/options.txt");
    store.preset("APN", "old");
    EXPECT_FALSE(store.set("APN", "new"));
    EXPECT_EQ(store.get("APN"), "old");
    EXPECT_FALSE(store.set("Fresh", "x"));
    EXPECT_FALSE(store.get("Fresh"));
}

TEST(OptionStore, FileIsPrivate)
{
    quillon::testing::TemporaryDirectory dir;
    const std::string path = dir.file("options.txt");
    // With the umask at 0 nothing is stripped from the file mode, so owner-only permissions can
    // come only from the store itself. The umask belongs to the whole process, so it is put back
    // before the assertion, which may leave the test early.
    const mode_t previous = ::umask(0);
    OptionStore store(path);
    const bool stored = store.set("ModemPassword", "pw");
    ::umask(previous);
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

struct LimitRow {
    const char* name;
    // The first number caps how many options there are, the second the bytes of all keys and
    // values added together; separators are not counted.
    StoreLimits limits;
    std::vector<std::pair<std::string, std::string>> accepted; // written in order, all 2000
    std::string refusedKey;                                    // then this write gets 2004
    std::string refusedValue;
    std::pair<std::string, std::string> stillAccepted; // a write that does not grow the store
};

class StoreCaps : public ::testing::TestWithParam<LimitRow>
{
};

TEST_P(StoreCaps, WriteBeyondACapIsRefusedAndKeepsTheOldState)
{
    const auto& row = GetParam();
    quillon::testing::TemporaryDirectory dir;
    // The session is put together by hand because the store inside Device has neither a file nor
    // limits. Both are needed here: the refusal has to leave the memory and the file as they were.
    OptionStore store(dir.file("options.txt"), row.limits);
    RequestLog journal;
    const DeviceConfig config;
    DeviceSession session(config, store, journal, 1);
    const auto status = [&](const std::string& option) {
        commpro::FrameDecoder decoder(FrameKind::Reply);
        for (const auto& out : session.consume(request(12, option)))
            decoder.feed(out.bytes);
        const auto reply = decoder.next();
        return reply ? reply->code : 0;
    };
    for (const auto& [key, value] : row.accepted)
        ASSERT_EQ(status(key + "=" + value), 2000) << key;
    // The copy taken before the refused write serves for two comparisons, with the live store and
    // with a second store loaded from the same file.
    const auto before = store.snapshot();
    EXPECT_EQ(status(row.refusedKey + "=" + row.refusedValue), 2004);
    EXPECT_EQ(store.snapshot(), before);
    OptionStore onDisk(dir.file("options.txt"));
    ASSERT_TRUE(onDisk.load(nullptr));
    EXPECT_EQ(onDisk.snapshot(), before);
    EXPECT_EQ(status(row.stillAccepted.first + "=" + row.stillAccepted.second), 2000);
}

// The byte rows work right at the cap of 10. "AB" with 8 characters is exactly 10 and fits, so
// "C=1" would make 12. In the last row the total is 4; "A" with 9 characters would bring it to 10
// + 2 = 12, while "B" with 7 gives 2 + 8 = 10 and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoreCaps,
    ::testing::Values(
        LimitRow{"CountNewKey", {2, 1000}, {{"A", "1"}, {"B", "2"}}, "C", "3", {"A", "changed"}},
        LimitRow{"BytesNewKey", {100, 10}, {{"AB", "12345678"}}, "C", "1", {"AB", "1234567"}},
        LimitRow{"BytesLongerValue",
                 {100, 10},
                 {{"A", "1"}, {"B", "2"}},
                 "A",
                 "123456789",
                 {"B", "1234567"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionStore, PresetsBeyondTheCapStillTakeWritesThatDoNotGrowIt)
{
    OptionStore store({}, StoreLimits{1, 4});
    store.preset("A", "1234");
    store.preset("B", "1234");
    // The presets already hold 2 options and 10 bytes against caps of 1 and 4. Shortening "A"
    // leaves 7 bytes, still above the cap, and is accepted because the store shrinks. A new key is
    // refused, and so is the longer "B", which would take the total from 7 to 9.
    EXPECT_TRUE(store.set("A", "1"));
    EXPECT_FALSE(store.set("C", "1"));
    EXPECT_FALSE(store.set("B", "123456"));
}

// Several writes committed together: the caps apply change by change, the
// file is written once for all, and nothing shows before it is written.
struct CommitRow {
    const char* name;
    StoreLimits limits;
    bool fileWriteSucceeds;
    std::vector<OptionChange> changes;
    // One result per change, in the order of the changes. A change that does not fit is skipped
    // without holding back those after it, but a failed file write turns them all to false.
    std::vector<bool> stored;
    std::map<std::string, std::string> after; // what get() and the file hold
    // Counts attempts, not successes: a write that fails still counts as 1, and a commit in which
    // nothing fits never calls the writer.
    int fileWrites;
};

class StoreCommit : public ::testing::TestWithParam<CommitRow>
{
};

TEST_P(StoreCommit, WritesTheFileOnceForAllTheChangesThatFit)
{
    const auto& row = GetParam();
    quillon::testing::TemporaryDirectory dir;
    const std::string path = dir.file("options.txt");
    int fileWrites = 0;
    // The store writes through this function, which lets the test count the writes and make them
    // fail. When the row asks for failure, the real write is not even started, so no file may
    // exist afterwards.
    OptionStore store(path, row.limits, [&](const std::string& file, const std::string& text) {
        ++fileWrites;
        return row.fileWriteSucceeds && replaceFileDurably(file, text);
    });
    // The preset occupies one option of the cap without touching the file. That is why a cap of 2
    // leaves room for "A" but not for "B", while the change to "Old" replaces an entry and still
    // fits.
    store.preset("Old", "1");
    EXPECT_EQ(store.commit(row.changes), row.stored);
    EXPECT_EQ(fileWrites, row.fileWrites);
    EXPECT_EQ(store.snapshot(), row.after);
    // Without a successful write there must be no file at all, and there is nothing to load, so
    // the test ends here.
    if (row.fileWrites == 0 || !row.fileWriteSucceeds) {
        EXPECT_FALSE(std::filesystem::exists(path));
        return;
    }
    OptionStore onDisk(path);
    ASSERT_TRUE(onDisk.load(nullptr));
    EXPECT_EQ(onDisk.snapshot(), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoreCommit,
    ::testing::Values(CommitRow{"AllFit",
                                {},
                                true,
                                {{"A", "1"}, {"B", "2"}, {"A", "3"}},
                                {true, true, true},
                                {{"Old", "1"}, {"A", "3"}, {"B", "2"}},
                                1},
                      CommitRow{"OneBeyondTheOptionCap",
                                {2, 1024},
                                true,
                                {{"A", "1"}, {"B", "2"}, {"Old", "x"}},
                                {true, false, true},
                                {{"Old", "x"}, {"A", "1"}},
                                1},
                      CommitRow{
                          "NoneFits", {1, 1024}, true, {{"A", "1"}}, {false}, {{"Old", "1"}}, 0},
                      CommitRow{"FileCannotBeWritten",
                                {},
                                false,
                                {{"A", "1"}, {"Old", "2"}},
                                {false, false},
                                {{"Old", "1"}},
                                1}),
    [](const auto& info) { return std::string(info.param.name); });

// With a store file the session can hand a write out and answer it later,
// so that a server goes on serving others while the file is written.
struct DeferredRow {
    const char* name;
    bool storeFile;
    bool stored; // the outcome handed back
};

class DeferredWrite : public ::testing::TestWithParam<DeferredRow>
{
};

TEST_P(DeferredWrite, ReplyAndLaterRequestsWaitForTheStoreInOrder)
{
    const auto& row = GetParam();
    quillon::testing::TemporaryDirectory dir;
    Device device;
    OptionStore fileStore(dir.file("options.txt"));
    // Only the store differs between the rows. The device lends its config and journal, and its
    // own session stays idle, so the journal holds nothing but what the session below does.
    OptionStore& store = row.storeFile ? fileStore : device.store;
    store.preset("APN", "old");
    DeviceSession session(device.config, store, *device.journal, 1);
    session.deferStoreWrites(true);
    // Write and read arrive in one block on purpose: if the read overtook the waiting write, its
    // reply would show the old value and come first.
    Bytes both = request(12, "APN=new", 1);
    const Bytes read = request(11, "APN", 2);
    both.insert(both.end(), read.begin(), read.end());

    std::vector<Outgoing> out = session.consume(both);
    if (row.storeFile) {
        // Nothing is answered, and the read waits behind the write.
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(session.awaitingStore());
        // A request that arrives while the write is pending is taken in but held back. It is the
        // third reply expected further down.
        EXPECT_TRUE(session.consume(request(1, "", 3)).empty());
        // The write is handed out once only; a second call gets nothing, so a server cannot carry
        // it out twice. The session keeps waiting until finishStoreWrite() is told the outcome.
        const auto write = session.takeStoreWrite();
        ASSERT_TRUE(write);
        EXPECT_EQ(write->key, "APN");
        EXPECT_EQ(write->value, "new");
        EXPECT_FALSE(session.takeStoreWrite()) << "handed out twice";
        // The test plays the server here: it does the store write itself and then reports the
        // result. In the failed row it skips the write, so the store really keeps "old" for the
        // read that follows.
        if (row.stored) {
            ASSERT_TRUE(store.set(write->key, write->value));
        }
        // This returns the reply to the write and then those to the requests that were waiting, in
        // the order they came.
        out = session.finishStoreWrite(row.stored);
        EXPECT_FALSE(session.awaitingStore());
    } else {
        // In memory there is nothing to wait for.
        EXPECT_FALSE(session.takeStoreWrite());
    }
    commpro::FrameDecoder decoder(FrameKind::Reply);
    for (const Outgoing& o : out)
        decoder.feed(o.bytes);
    std::vector<Frame> replies;
    while (auto f = decoder.next())
        replies.push_back(*f);
    // The in-memory row never sends the request with sequence 3, so it expects one reply fewer.
    const std::size_t expected = row.storeFile ? 3 : 2;
    ASSERT_EQ(replies.size(), expected);
    EXPECT_EQ(replies[0].sequence, 1);
    EXPECT_EQ(replies[0].code, row.stored ? 2000 : 2004);
    EXPECT_EQ(replies[1].sequence, 2);
    // The read runs after the write is settled, so it shows "new" or "old" according to the
    // outcome. The zeros are added with explicit lengths, since a plain literal would lose them.
    EXPECT_EQ(text(replies[1].payload),
              std::string("APN\0", 4) + (row.stored ? "new" : "old") + std::string(1, '\0'));
    // The journal has each request before its reply, in order.
    const std::string journal = device.journalText();
    const auto at = [&journal](const std::string& words) { return journal.find(words); };
    EXPECT_LT(at("request cmd=12 seq=1"), at("reply cmd=12 seq=1"));
    EXPECT_LT(at("reply cmd=12 seq=1"), at("request cmd=11 seq=2"));
}

INSTANTIATE_TEST_SUITE_P(Rows, DeferredWrite,
                         ::testing::Values(DeferredRow{"Stored", true, true},
                                           DeferredRow{"FileNotWritten", true, false},
                                           DeferredRow{"InMemory", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- journal file ----------------------------------------------------------

TEST(JournalFile, IsCreatedPrivateWhateverTheUmask)
{
    quillon::testing::TemporaryDirectory dir;
    const std::string path = dir.file("journal");
    const mode_t previous = ::umask(0);
    auto journal = RequestLog::openFile(path, 1 << 20, nullptr);
    ::umask(previous);
    ASSERT_TRUE(journal);
    journal->write(1, "connect");
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(JournalFile, RotatesOnceToDotOneAtTheCap)
{
    quillon::testing::TemporaryDirectory dir;
    const std::string path = dir.file("journal");
    constexpr std::uint64_t kCap = 4096;
    auto journal = RequestLog::openFile(path, kCap, nullptr);
    ASSERT_TRUE(journal);
    const std::string filler(100, 'x');
    std::vector<std::string> firstLines;
    // Each line has more than 110 characters, so 200 of them come to over 22000 bytes, more than
    // five times the cap of 4096. The file is therefore rotated several times, and each rotation
    // replaces the previous .1, which is why no .2 may appear.
    for (int i = 0; i < 200; ++i)
        journal->write(i, "request", "payload=\"" + filler + "\"");
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_LE(std::filesystem::file_size(path), kCap);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), kCap);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    // The newest lines are in the file, the ones just before them in .1.
    const auto current = quillon::testing::readLines(path);
    const auto older = quillon::testing::readLines(path + ".1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_NE(current.back().find("conn=199 "), std::string::npos);
    const int lastOld = std::stoi(quillon::testing::journalField(older.back(), "conn"));
    const int firstNew = std::stoi(quillon::testing::journalField(current.front(), "conn"));
    // The connection number equals the loop index, so consecutive numbers across the two files
    // prove that no line was lost or written twice at the change-over.
    EXPECT_EQ(lastOld + 1, firstNew);
    EXPECT_EQ(std::filesystem::status(path + ".1").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(JournalFile, FleetLinesNameTheDevice)
{
    quillon::testing::TemporaryDirectory dir;
    const std::string path = dir.file("journal");
    auto journal = RequestLog::openFile(path, 1 << 20, nullptr);
    ASSERT_TRUE(journal);
    // This overload takes the device's address first and puts it into the addr field, so the lines
    // of a fleet sharing one journal can be told apart.
    journal->write("127.0.1.7", 3, "connect", "peer=\"127.0.0.1:5\"");
    const auto lines = quillon::testing::readLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(quillon::testing::journalEvent(lines[0]), "connect");
    EXPECT_EQ(quillon::testing::journalField(lines[0], "addr"), "127.0.1.7");
    EXPECT_EQ(quillon::testing::journalField(lines[0], "peer"), "127.0.0.1:5");
}

// --- listen address ----------------------------------------------------------

struct AddressRow {
    const char* name;
    std::string host;
    bool loopback;
};

class ListenAddress : public ::testing::TestWithParam<AddressRow>
{
};

TEST_P(ListenAddress, WarnsExactlyWhenOthersCanReachTheDevice)
{
    const auto& row = GetParam();
    EXPECT_EQ(isLoopbackAddress(row.host), row.loopback);
    const auto warning = exposureWarning(row.host);
    ASSERT_EQ(warning.has_value(), !row.loopback);
    if (warning) {
        EXPECT_EQ(warning->find('\n'), std::string::npos);
        EXPECT_NE(warning->find(row.host), std::string::npos);
        EXPECT_NE(warning->find("anyone on that network can reach the simulated device"),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ListenAddress,
                         ::testing::Values(AddressRow{"Loopback", "127.0.0.1", true},
                                           AddressRow{"LoopbackFleet", "127.0.1.1", true},
                                           AddressRow{"LoopbackTop", "127.255.255.254", true},
                                           AddressRow{"AllInterfaces", "0.0.0.0", false},
                                           AddressRow{"Private", "10.1.2.3", false},
                                           AddressRow{"JustAbove", "128.0.0.1", false},
                                           AddressRow{"JustBelow", "126.255.255.255", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- command line ----------------------------------------------------------

struct CommandLineRow {
    const char* name;
    std::vector<std::string> arguments;
    ParsedCommandLine::Action action;
};

class CommandLine : public ::testing::TestWithParam<CommandLineRow>
{
};

TEST_P(CommandLine, Action)
{
    EXPECT_EQ(parseCommandLine(GetParam().arguments).action, GetParam().action);
}

using A = ParsedCommandLine::Action;
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        CommandLineRow{"Defaults", {}, A::Run}, CommandLineRow{"Help", {"--help"}, A::Help},
        CommandLineRow{"Version", {"--version"}, A::Version},
        CommandLineRow{"VersionShort", {"-V"}, A::Version},
        CommandLineRow{"Unknown", {"--bogus"}, A::Error},
        CommandLineRow{"MissingValue", {"--listen"}, A::Error},
        CommandLineRow{"PortZero", {"--listen", "127.0.0.1:0"}, A::Run},
        CommandLineRow{"PortTooBig", {"--listen", "127.0.0.1:65536"}, A::Error},
        CommandLineRow{"HostName", {"--listen", "localhost:1"}, A::Error},
        CommandLineRow{"EqualsForm", {"--delay-ms=5"}, A::Run},
        CommandLineRow{"BadNumber", {"--bad-crc", "0"}, A::Error},
        CommandLineRow{"SetWithoutEquals", {"--set", "APN"}, A::Error},
        CommandLineRow{"LinkWithoutSerial", {"--link", "/tmp/x"}, A::Error},
        CommandLineRow{"IdleNever", {"--idle-timeout", "0"}, A::Run},
        CommandLineRow{"IdleNegative", {"--idle-timeout", "-1"}, A::Error},
        CommandLineRow{"IdleNoNumber", {"--idle-timeout", "1s"}, A::Error},
        CommandLineRow{"JournalCap", {"--journal-max-mb", "1"}, A::Run},
        CommandLineRow{"JournalCapZero", {"--journal-max-mb", "0"}, A::Error},
        CommandLineRow{"Fleet", {"--fleet", "20", "--listen", "127.0.1.1:0"}, A::Run},
        CommandLineRow{"FleetZero", {"--fleet", "0"}, A::Error},
        CommandLineRow{"FleetOffLoopback", {"--fleet", "2", "--listen", "10.0.0.1:0"}, A::Error},
        CommandLineRow{
            "FleetPastLoopback", {"--fleet", "256", "--listen", "127.255.255.1:0"}, A::Error},
        CommandLineRow{"FleetOnSerial", {"--fleet", "2", "--serial"}, A::Error},
        CommandLineRow{
            "FaultOnMember",
            {"--fleet", "8", "--listen", "127.0.1.1:0", "--fail-write-on", "127.0.1.7:APN"},
            A::Run},
        CommandLineRow{
            "FaultOnStranger",
            {"--fleet", "8", "--listen", "127.0.1.1:0", "--fail-write-on", "127.0.1.9:APN"},
            A::Error},
        CommandLineRow{"FaultOnTheOneDevice",
                       {"--listen", "127.0.0.1:0", "--no-reply-on", "127.0.0.1:11"},
                       A::Run},
        CommandLineRow{"FaultWithoutAddress", {"--delay-ms-on", "5"}, A::Error},
        CommandLineRow{"RestartMs", {"--restart-ms", "0"}, A::Run},
        CommandLineRow{"AllFaults",
                       {"--fail-write", "A", "--fail-write", "B", "--no-reply", "11", "--garbage",
                        "--bad-crc", "3", "--close-after", "2", "--refuse", "1004", "--hang-up",
                        "1002"},
                       A::Run}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, CollectsRepeatedOptions)
{
    const auto parsed =
        parseCommandLine({"--listen", "127.0.0.1:0", "--set", "A=1", "--set", "B=x=y", "--no-reply",
                          "11", "--no-reply", "12", "--device-number", "7", "--os", "NONE"});
    ASSERT_EQ(parsed.action, A::Run);
    const auto& o = parsed.options;
    EXPECT_EQ(o.listenPort, 0);
    EXPECT_EQ(o.presets.size(), 2u);
    // Presets keep the order of the command line, and only the first "=" splits them, so "B=x=y"
    // gives the value "x=y".
    EXPECT_EQ(o.presets[1].second, "x=y");
    EXPECT_EQ(o.device.faults.noReplyCommands, (std::set<std::uint16_t>{11, 12}));
    EXPECT_EQ(o.device.deviceNumber, 7);
    EXPECT_EQ(o.os, "NONE");
}

TEST(CommandLine, GuardsHaveTheirDefaultsAndTakeValues)
{
    const auto defaults = parseCommandLine({});
    EXPECT_EQ(defaults.options.idleTimeoutSeconds, 30);
    // The option counts in units of 2^20 bytes, so the default is 64 * 1048576 = 67108864 bytes. A
    // value may follow as its own argument or after "=", and this test uses both forms.
    EXPECT_EQ(defaults.options.journalMaxBytes, 64ull << 20);
    const auto given = parseCommandLine({"--idle-timeout", "5", "--journal-max-mb=2"});
    ASSERT_EQ(given.action, A::Run);
    EXPECT_EQ(given.options.idleTimeoutSeconds, 5);
    EXPECT_EQ(given.options.journalMaxBytes, 2ull << 20);
}

TEST(CommandLine, PerDeviceFaultsAndPresetsLandOnTheirDevice)
{
    const auto parsed = parseCommandLine({"--fleet",
                                          "8",
                                          "--listen",
                                          "127.0.1.1:0",
                                          "--fail-write-on",
                                          "127.0.1.7:APN",
                                          "--fail-write-on=127.0.1.7:SSID",
                                          "--no-reply-on",
                                          "127.0.1.2:11",
                                          "--delay-ms-on",
                                          "127.0.1.3:250",
                                          "--garbage-on",
                                          "127.0.1.4",
                                          "--bad-crc-on",
                                          "127.0.1.5:3",
                                          "--close-after-on",
                                          "127.0.1.6:9",
                                          "--set-on",
                                          "127.0.1.8:APN=a=b",
                                          "--refuse-on",
                                          "127.0.1.2:1004",
                                          "--hang-up-on",
                                          "127.0.1.3:1002"});
    ASSERT_EQ(parsed.action, A::Run) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_EQ(o.fleetSize, 8u);
    // With a fleet and no --restart-ms the restart time is 2000, while the plain command line at
    // the end of the test gives 0.
    EXPECT_EQ(o.effectiveRestartMs(), 2000);
    // Overrides are looked up by address, and at() throws when there is no entry, so an option
    // that landed on the wrong device fails the test. Repeated options for one address add up in
    // the same entry, whichever form they were written in.
    EXPECT_EQ(o.overrides.at("127.0.1.7").failWriteKeys, (std::set<std::string>{"APN", "SSID"}));
    EXPECT_EQ(o.overrides.at("127.0.1.2").noReplyCommands, (std::set<std::uint16_t>{11}));
    EXPECT_EQ(o.overrides.at("127.0.1.2").refusedCommands, (std::set<std::uint16_t>{1004}));
    EXPECT_EQ(o.overrides.at("127.0.1.3").hangUpCommands, (std::set<std::uint16_t>{1002}));
    EXPECT_EQ(o.overrides.at("127.0.1.3").delayMs, 250);
    EXPECT_TRUE(o.overrides.at("127.0.1.4").garbage);
    EXPECT_EQ(o.overrides.at("127.0.1.5").badCrcEvery, 3u);
    EXPECT_EQ(o.overrides.at("127.0.1.6").closeAfter, 9u);
    ASSERT_EQ(o.overrides.at("127.0.1.8").presets.size(), 1u);
    EXPECT_EQ(o.overrides.at("127.0.1.8").presets[0].second, "a=b");
    EXPECT_EQ(parseCommandLine({}).options.effectiveRestartMs(), 0);
}

TEST(FleetAddress, CountsAcrossOctetsAndStaysInLoopback)
{
    EXPECT_EQ(fleetAddress("127.0.1.1", 0), "127.0.1.1");
    EXPECT_EQ(fleetAddress("127.0.1.1", 6), "127.0.1.7");
    EXPECT_EQ(fleetAddress("127.0.1.255", 1), "127.0.2.0");
    EXPECT_EQ(fleetAddress("255.255.255.255", 1), std::nullopt);
    EXPECT_TRUE(fleetAddressesAreLoopback("127.0.1.1", 1000));
    EXPECT_FALSE(fleetAddressesAreLoopback("127.255.255.250", 10));
    EXPECT_EQ(fleetIndexOf("127.0.1.1", 1000, "127.0.4.232"), 999u);
    EXPECT_EQ(fleetIndexOf("127.0.1.1", 1000, "127.0.4.233"), std::nullopt);
    EXPECT_EQ(fleetIndexOf("127.0.1.1", 10, "127.0.1.0"), std::nullopt);
}

TEST(Fleet, DevicesGetTheirOwnConfigStoreAndJournalName)
{
    quillon::testing::TemporaryDirectory dir;
    auto parsed = parseCommandLine(
        {"--fleet", "3", "--listen", "127.0.1.1:0", "--store", dir.file("stores"), "--set",
         "APN=all", "--set-on", "127.0.1.2:APN=own", "--fail-write", "X", "--fail-write-on",
         "127.0.1.3:Y", "--delay-ms", "5", "--delay-ms-on", "127.0.1.1:0"});
    ASSERT_EQ(parsed.action, A::Run) << parsed.error;
    std::string error;
    const auto devices = buildDevices(parsed.options, &error);
    ASSERT_EQ(devices.size(), 3u) << error;
    EXPECT_EQ(devices[0]->address, "127.0.1.1");
    EXPECT_EQ(devices[2]->config.journalName, "127.0.1.3");
    EXPECT_EQ(devices[0]->store.get("APN"), "all");
    EXPECT_EQ(devices[1]->store.get("APN"), "own");
    // Per-device settings combine in different ways. Keys that fail to write are added to the
    // common ones, so the third device has both X and Y. A preset or a delay replaces the common
    // value, and a delay given as 0 is a real override: the first device gets 0 while the second
    // keeps 5.
    EXPECT_EQ(devices[2]->config.faults.failWriteKeys, (std::set<std::string>{"X", "Y"}));
    EXPECT_EQ(devices[1]->config.faults.failWriteKeys, (std::set<std::string>{"X"}));
    EXPECT_EQ(devices[0]->config.faults.delayMs, 0);
    EXPECT_EQ(devices[1]->config.faults.delayMs, 5);
    // The --store path names a directory for a fleet, with one file per device called after its
    // address. The directory itself is open to its owner only.
    ASSERT_TRUE(devices[1]->store.set("SSID", "s"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("stores") + "/127.0.1.2"));
    EXPECT_EQ(std::filesystem::status(dir.file("stores")).permissions(),
              std::filesystem::perms::owner_all);
}

} // namespace
