// SPDX-License-Identifier: GPL-3.0-or-later
// Frame codec and address rules: the normative vectors and the decoder's
// resynchronisation.
#include "crc_by_definition.h"
#include "hex_bytes.h"
#include "libcommpro/address.h"
#include "libcommpro/frame.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

using namespace commpro;
using quillon::testing::Bytes;
using quillon::testing::crcByDefinition;
using quillon::testing::hex;

namespace
{

// Fixes the wire format byte by byte and then tests how the decoder copes with damaged input. The
// checksum comes first, compared with a known value and a separate implementation, because all
// frame tests rest on it. Decoder tests feed bytes and call next until it yields nothing, since
// one feed may complete several frames or none. The remaining tables state which address, port,
// speed and module texts are accepted.
Bytes bytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

TEST(Crc, CheckValue)
{
    const std::string text = "123456789";
    // The nine digits are the customary check input for CRCs, and 0x29B1 is the known result for
    // this variant.
    EXPECT_EQ(crc16CcittFalse(bytesOf(text)), 0x29B1);
}

TEST(Crc, TableMatchesTheDefinitionForEveryByteAndRandomRuns)
{
    // With no input the result is the starting value of the register.
    EXPECT_EQ(crc16CcittFalse({}), 0xFFFF);
    // Each byte value is tried alone and then followed by its complement, which also covers the
    // state carried from one byte to the next.
    for (int byte = 0; byte < 256; ++byte) {
        const Bytes one{std::uint8_t(byte)};
        const Bytes two{std::uint8_t(byte), std::uint8_t(255 - byte)};
        ASSERT_EQ(crc16CcittFalse(one), crcByDefinition(one)) << byte;
        ASSERT_EQ(crc16CcittFalse(two), crcByDefinition(two)) << byte;
    }
    // The fixed seed yields the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (std::size_t size : {3u, 12u, 100u, 1038u}) {
        Bytes bytes(size);
        for (auto& b : bytes)
            b = std::uint8_t(random());
        EXPECT_EQ(crc16CcittFalse(bytes), crcByDefinition(bytes)) << size;
    }
}

struct VectorRow {
    // Also used as the test's name, so it has to be unique within the table and free of blanks and
    // punctuation.
    const char* name;
    Frame frame;
    const char* wire;
};

class FrameVectors : public ::testing::TestWithParam<VectorRow>
{
};

// Checks both directions against the same bytes; a mistake made alike in encoder and decoder would
// pass a mere round trip.
TEST_P(FrameVectors, EncodeAndDecode)
{
    const auto& row = GetParam();
    EXPECT_EQ(encodeFrame(row.frame), hex(row.wire));
    // The decoder accepts one kind of frame and drops the other, so it is built for the kind of
    // the row.
    FrameDecoder decoder(row.frame.kind);
    decoder.feed(hex(row.wire));
    EXPECT_EQ(decoder.next(), row.frame);
    // Nothing may be left over, or the next frame would start behind stray bytes.
    EXPECT_EQ(decoder.buffered(), 0u);
}

constexpr auto Rq = FrameKind::Request;
constexpr auto Rp = FrameKind::Reply;
// Numbers travel as 16 bits with the low byte first: 2000 is 0x07D0 and appears as D0 07. The
// payload length follows it, 09 00 for the nine bytes in ReadOsReply. Twelve bytes precede the
// payload and two checksum bytes follow it.
INSTANTIATE_TEST_SUITE_P(
    Vectors, FrameVectors,
    ::testing::Values(
        VectorRow{"SessionOpen", {Rq, 1, 1, 1, {}}, "A5 5A 01 01 01 00 01 00 01 00 00 00 2D AD"},
        VectorRow{
            "SessionOpenReply", {Rp, 1, 1, 2000, {}}, "A5 5A 01 02 01 00 01 00 D0 07 00 00 4E DB"},
        VectorRow{"ReadOs",
                  {Rq, 0, 2, 11, {0x7E, 0x4F, 0x53, 0}},
                  "A5 5A 01 01 00 00 02 00 0B 00 04 00 7E 4F 53 00 5F B8"},
        VectorRow{"ReadOsReply",
                  {Rp, 0, 2, 2000, hex("7E 4F 53 00 4E 4F 4E 45 00")},
                  "A5 5A 01 02 00 00 02 00 D0 07 09 00 7E 4F 53 00 4E 4F 4E 45 00 63 03"},
        VectorRow{"WriteApn",
                  {Rq, 0, 3, 12, hex("41 50 4E 3D 63 6D 6E 65 74 00")},
                  "A5 5A 01 01 00 00 03 00 0C 00 0A 00 41 50 4E 3D 63 6D 6E 65 74 00 96 40"},
        VectorRow{
            "NoSuchOption", {Rp, 0, 4, 2001, {}}, "A5 5A 01 02 00 00 04 00 D1 07 00 00 28 A9"},
        VectorRow{"Disable", {Rq, 0, 5, 1003, {}}, "A5 5A 01 01 00 00 05 00 EB 03 00 00 4E 59"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Encode, RefusesOversizedPayloadButTakesTheLargestAllowed)
{
    // One byte too many gives an empty result, not a shortened frame.
    EXPECT_TRUE(encodeFrame(Frame{Rq, 0, 1, 11, Bytes(kMaxPayload + 1, 'x')}).empty());
    EXPECT_EQ(encodeFrame(Frame{Rq, 0, 1, 11, Bytes(kMaxPayload, 'x')}).size(), kMaxFrameSize);
}

// A complete reply without payload, 14 bytes long, which the stream tests below combine with
// damaged data.
const Bytes kGood = hex("A5 5A 01 02 00 00 04 00 D1 07 00 00 28 A9");

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Changes one bit in the checksum and leaves the header intact, so the checksum comparison alone
// can reject the frame. It works on a copy.
Bytes withCrcFlipped(Bytes b)
{
    b.back() ^= 0x01;
    return b;
}

struct ResyncRow {
    const char* name;
    Bytes stream;
    std::size_t frames; // valid reply frames expected
};

class Resync : public ::testing::TestWithParam<ResyncRow>
{
};

TEST_P(Resync, FindsEveryValidFrame)
{
    const auto& row = GetParam();
    // Whole, and again one byte at a time: the split must not matter.
    for (bool byteWise : {false, true}) {
        FrameDecoder decoder(Rp);
        std::size_t found = 0;
        if (byteWise) {
            for (auto b : row.stream) {
                decoder.feed(Bytes{b});
                // Asks after every single byte, because any of them may complete a frame.
                while (decoder.next())
                    ++found;
            }
        } else {
            decoder.feed(row.stream);
            while (decoder.next())
                ++found;
        }
        EXPECT_EQ(found, row.frames) << (byteWise ? "byte-wise" : "whole");
    }
}

// The noise ends in two A5 bytes, so a repeated first byte must not hide the real start. In
// LengthOver1024 the length 01 04 is 1025, one over the limit. FakeHeaderHidesNothing claims 5
// payload bytes, so 12 + 5 + 2 = 19 bytes are needed; the 26 available suffice for its checksum to
// fail, and the good frame is found on the second scan. A frame inside a valid payload must not be
// counted.
INSTANTIATE_TEST_SUITE_P(
    Table, Resync,
    ::testing::Values(
        ResyncRow{"NoisePrefix", concat({bytesOf("noise"), {0xA5, 0xA5}, kGood}), 1},
        ResyncRow{"BadCrcThenGood", concat({withCrcFlipped(kGood), kGood}), 1},
        ResyncRow{"WrongKindDropped",
                  concat({hex("A5 5A 01 01 00 00 04 00 D1 07 00 00 00 00"), kGood}), 1},
        ResyncRow{"WrongVersion", concat({hex("A5 5A 02 02"), kGood}), 1},
        ResyncRow{"LengthOver1024", concat({hex("A5 5A 01 02 00 00 01 00 D0 07 01 04"), kGood}), 1},
        // A header that claims a payload swallows the next frame until its
        // CRC fails; the frame behind it is then found by rescanning.
        ResyncRow{"FakeHeaderHidesNothing",
                  concat({hex("A5 5A 01 02 00 00 09 00 D0 07 05 00"), kGood}), 1},
        ResyncRow{"MagicInsidePayloadIsNotAFrame", encodeFrame(Frame{Rp, 0, 1, 2000, kGood}), 1},
        ResyncRow{"BackToBack", concat({kGood, kGood, kGood}), 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decoder, KeepsAnIncompleteFrameUntilTheRestArrives)
{
    FrameDecoder decoder(Rp);
    // Seven bytes are not even a full header. They must be kept, not thrown away as noise.
    decoder.feed(Bytes(kGood.begin(), kGood.begin() + 7));
    EXPECT_FALSE(decoder.next());
    EXPECT_EQ(decoder.buffered(), 7u);
    decoder.feed(Bytes(kGood.begin() + 7, kGood.end()));
    EXPECT_TRUE(decoder.next());
}

TEST(Decoder, ArbitraryBytesNeverCrashAndBufferStaysBounded)
{
    std::mt19937 random(4242);
    FrameDecoder decoder(Rp);
    for (int round = 0; round < 2000; ++round) {
        // Chunks range from 0 to 599 bytes, so feeding nothing is covered as well.
        Bytes chunk(std::size_t(random() % 600));
        for (auto& b : chunk)
            b = std::uint8_t(random() % 4 == 0 ? 0xA5 : random());
        decoder.feed(chunk);
        while (decoder.next()) {
        }
        // Once drained, the decoder may hold at most an unfinished frame. Anything longer would
        // mean that it waits for data that cannot complete one.
        ASSERT_LT(decoder.buffered(), kMaxFrameSize);
    }
}

// --- address rules -----------------------------------------------------------

struct Ipv4Row {
    const char* text;
    // Holds the address with the first octet in the highest byte, or nothing if the text must be
    // refused.
    std::optional<std::uint32_t> address;
};

class Ipv4 : public ::testing::TestWithParam<Ipv4Row>
{
};

TEST_P(Ipv4, Parses)
{
    EXPECT_EQ(parseIpv4Address(GetParam().text), GetParam().address);
}

// Blanks and tabs around an octet are accepted, which lets padded dialog texts through, but a line
// break is not. Leading zeros do not mean octal: 010 is 10, giving 0x0A010009. The number of
// digits is free as long as the value stays within 255.
INSTANTIATE_TEST_SUITE_P(
    Table, Ipv4,
    ::testing::Values(Ipv4Row{"127.0.0.1", 0x7F000001}, Ipv4Row{"127.0.0  .1  ", 0x7F000001},
                      Ipv4Row{"  1\t.2 .3. 4", 0x01020304}, Ipv4Row{"010.001.000.009", 0x0A010009},
                      Ipv4Row{"0000000000255.0.0.0", 0xFF000000},
                      Ipv4Row{"255.255.255.255", 0xFFFFFFFF}, Ipv4Row{"256.0.0.1", {}},
                      Ipv4Row{"1.2.3", {}}, Ipv4Row{"1.2.3.4.5", {}}, Ipv4Row{"1..3.4", {}},
                      Ipv4Row{"   .   .   .   ", {}}, Ipv4Row{"", {}}, Ipv4Row{"localhost", {}},
                      Ipv4Row{"1.2.3.-4", {}}, Ipv4Row{"0x7f.0.0.1", {}},
                      Ipv4Row{"1.2.3.4\n", {}}));

struct ComRow {
    const char* text;
    // Empty when the name must be refused.
    std::optional<int> port;
};

class ComName : public ::testing::TestWithParam<ComRow>
{
};

TEST_P(ComName, Parses)
{
    EXPECT_EQ(parseComPort(GetParam().text), GetParam().port);
}

// Ports run from 1 to 256, in any letter case, with leading zeros and an optional device prefix.
// Blanks are refused even at the ends. The eleven-digit number exceeds an int and must be refused,
// not wrapped into the valid range.
INSTANTIATE_TEST_SUITE_P(Table, ComName,
                         ::testing::Values(ComRow{"COM1", 1}, ComRow{"com256", 256},
                                           ComRow{"\\\\.\\COM3", 3}, ComRow{"\\\\.\\cOm007", 7},
                                           ComRow{"COM007", 7}, ComRow{"COM0", {}},
                                           ComRow{"COM257", {}}, ComRow{"COM", {}},
                                           ComRow{"COM 1", {}}, ComRow{" COM1", {}},
                                           ComRow{"COM1 ", {}}, ComRow{"\\\\?\\COM1", {}},
                                           ComRow{"LPT1", {}}, ComRow{"COM+1", {}},
                                           ComRow{"COM99999999999", {}}, ComRow{"/dev/ttyS0", {}}));

TEST(SerialPath, EnvironmentWinsOverTheDefault)
{
    ::unsetenv("COMMPRO_COM7");
    // COM ports count from 1 and the default devices from 0, so port 7 maps to ttyS6. The variable
    // is cleared beforehand because one inherited from the shell would win.
    EXPECT_EQ(serialDevicePath(7), "/dev/ttyS6");
    ::setenv("COMMPRO_COM7", "/dev/pts/99", 1);
    EXPECT_EQ(serialDevicePath(7), "/dev/pts/99");
    ::unsetenv("COMMPRO_COM7");
}

struct SerialDeviceRow {
    const char* name;
    const char* address;
    std::optional<std::string> device;
};

class SerialDevice : public ::testing::TestWithParam<SerialDeviceRow>
{
  protected:
    void SetUp() override { ::setenv("COMMPRO_COM7", "/dev/pts/99", 1); }
    void TearDown() override { ::unsetenv("COMMPRO_COM7"); }
};

// A path is opened as given, beside the COM names and their variables.
TEST_P(SerialDevice, IsThePathAsGivenOrTheComNameMapped)
{
    EXPECT_EQ(serialDeviceOf(GetParam().address), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SerialDevice,
    ::testing::Values(SerialDeviceRow{"DevicePath", "/dev/ttyUSB0", "/dev/ttyUSB0"},
                      SerialDeviceRow{"PathOutsideDev", "/run/user/serial link",
                                      "/run/user/serial link"},
                      SerialDeviceRow{"PathNamedLikeCom", "/dev/COM7", "/dev/COM7"},
                      SerialDeviceRow{"ComMapped", "COM7", "/dev/pts/99"},
                      SerialDeviceRow{"DeviceFormMapped", "\\\\.\\COM7", "/dev/pts/99"},
                      SerialDeviceRow{"ComDefault", "com3", "/dev/ttyS2"},
                      SerialDeviceRow{"RelativePath", "dev/ttyUSB0", std::nullopt},
                      SerialDeviceRow{"Empty", "", std::nullopt},
                      SerialDeviceRow{"BlankBeforePath", " /dev/ttyUSB0", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class Baud : public ::testing::TestWithParam<std::pair<int, bool>>
{
};

TEST_P(Baud, OnlyStandardRates)
{
    EXPECT_EQ(serialSpeed(GetParam().first).has_value(), GetParam().second);
}

// The accepted set is narrower than what the system offers: 600 and 1000000 are refused although
// Linux has terminal constants for both.
INSTANTIATE_TEST_SUITE_P(Table, Baud,
                         ::testing::Values(std::pair{1200, true}, std::pair{9600, true},
                                           std::pair{115200, true}, std::pair{921600, true},
                                           std::pair{600, false}, std::pair{0, false},
                                           std::pair{-9600, false}, std::pair{9601, false},
                                           std::pair{1000000, false}));

TEST(Module, NamesIgnoreCase)
{
    EXPECT_EQ(transportForModule("COMMS.DLL"), TransportKind::Tcp);
    EXPECT_EQ(transportForModule("RsComm.dll"), TransportKind::Serial);
    // The extension is part of the name, and a trailing blank is not trimmed.
    EXPECT_FALSE(transportForModule("comms"));
    EXPECT_FALSE(transportForModule("comms.dll "));
}

} // namespace
