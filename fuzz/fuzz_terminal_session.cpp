// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated device against a byte stream: every request addressed to it
// gets exactly one reply (or none when told to stay silent), each reply is one
// well-formed frame echoing the request's device and sequence numbers, and the
// answers agree with a small model of the option store.
//
// Random bytes almost never carry a valid CRC, so the input is a script that
// mixes raw noise with requests the harness frames itself:
//   byte 0   device set-up: bits 0-1 device number - 1, bit 2 noise before
//            replies, bits 3-5 drop after that many requests, bit 6 no reply
//            to command 1003
//   byte 1   seed for the cuts of the stream into reads
//   then records: an op byte, low two bits
//     0 raw bytes: length byte, bytes
//     1 request with a short payload: code, device, sequence, length byte
//     2 request with a long payload: the same with a 16-bit length (mod 1025)
//     3 a short request with one byte flipped
#include "fuzz/fuzz_check.h"
#include "libcommpro/commpro.h"
#include "libcommpro/frame.h"
#include "terminal/device.h"
#include "terminal/option_store.h"
#include "terminal/request_log.h"
#include "terminal/scramble.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace
{

using commpro::Frame;
using commpro::FrameKind;
using quillon::terminal::DeviceConfig;
using quillon::terminal::DeviceSession;
using quillon::terminal::Outgoing;

class Reader
{
  public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    bool atEnd() const { return at_ >= data_.size(); }
    std::uint8_t byte() { return atEnd() ? 0 : data_[at_++]; }
    std::uint16_t word() { return std::uint16_t(byte() | byte() << 8); }
    std::vector<std::uint8_t> bytes(std::size_t count)
    {
        count = std::min(count, data_.size() - std::min(at_, data_.size()));
        std::vector<std::uint8_t> out(data_.begin() + std::ptrdiff_t(at_),
                                      data_.begin() + std::ptrdiff_t(at_ + count));
        at_ += count;
        return out;
    }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

constexpr std::uint16_t kCodes[] = {COMMPRO_CMD_SESSION_OPEN,   COMMPRO_CMD_SESSION_CLOSE,
                                    COMMPRO_CMD_READ_OPTION,    COMMPRO_CMD_WRITE_OPTION,
                                    COMMPRO_CMD_ENABLE_DEVICE,  COMMPRO_CMD_DISABLE_DEVICE,
                                    COMMPRO_CMD_RESTART_DEVICE, COMMPRO_CMD_REFRESH_DATA,
                                    COMMPRO_CMD_READ_OPTION,    COMMPRO_CMD_WRITE_OPTION};

std::vector<std::uint8_t> buildStream(Reader& in, std::uint16_t ownNumber)
{
    std::vector<std::uint8_t> stream;
    while (!in.atEnd()) {
        const std::uint8_t op = in.byte();
        if ((op & 3) == 0) {
            const auto raw = in.bytes(in.byte());
            stream.insert(stream.end(), raw.begin(), raw.end());
            continue;
        }
        Frame request;
        const std::uint8_t codePick = in.byte();
        request.code = codePick < 200 ? kCodes[codePick % std::size(kCodes)] : in.word();
        switch (op >> 2 & 3) {
        case 0:
            request.device = 0;
            break;
        case 1:
            request.device = ownNumber;
            break;
        case 2:
            request.device = std::uint16_t(ownNumber + 1);
            break;
        default:
            request.device = in.word();
            break;
        }
        request.sequence = in.word();
        const std::size_t length =
            (op & 3) == 2 ? in.word() % (commpro::kMaxPayload + 1) : in.byte();
        request.payload = in.bytes(length);
        std::vector<std::uint8_t> frame = commpro::encodeFrame(request);
        if ((op & 3) == 3) {
            const std::uint8_t where = in.byte();
            frame[where % frame.size()] ^= std::uint8_t(1u << (op >> 5));
        }
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

std::string payloadText(const std::vector<std::uint8_t>& payload)
{
    const auto zero = std::find(payload.begin(), payload.end(), 0);
    return std::string(payload.begin(), zero);
}

// What the device is expected to answer, from the protocol's rules.
class DeviceModel
{
  public:
    struct Reply {
        std::uint16_t status;
        std::vector<std::uint8_t> payload;
    };

    Reply answer(const Frame& request)
    {
        switch (request.code) {
        case COMMPRO_CMD_SESSION_OPEN:
        case COMMPRO_CMD_SESSION_CLOSE:
        case COMMPRO_CMD_ENABLE_DEVICE:
        case COMMPRO_CMD_DISABLE_DEVICE:
        case COMMPRO_CMD_RESTART_DEVICE:
        case COMMPRO_CMD_REFRESH_DATA:
            return {COMMPRO_STATUS_OK, {}};
        case COMMPRO_CMD_READ_OPTION:
            return read(payloadText(request.payload));
        case COMMPRO_CMD_WRITE_OPTION:
            return write(payloadText(request.payload));
        default:
            return {COMMPRO_STATUS_UNKNOWN_COMMAND, {}};
        }
    }

  private:
    Reply read(const std::string& key) const
    {
        const auto it = options_.find(key);
        if (key.empty() || it == options_.end())
            return {COMMPRO_STATUS_NO_SUCH_OPTION, {}};
        std::vector<std::uint8_t> payload(key.begin(), key.end());
        payload.push_back(0);
        payload.insert(payload.end(), it->second.begin(), it->second.end());
        payload.push_back(0);
        // A request payload without its closing zero can store an option
        // whose reply would not fit a frame.
        if (payload.size() > commpro::kMaxPayload)
            return {COMMPRO_STATUS_REFUSED, {}};
        return {COMMPRO_STATUS_OK, std::move(payload)};
    }

    Reply write(const std::string& text)
    {
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals == 0)
            return {COMMPRO_STATUS_REFUSED, {}};
        const std::string key = text.substr(0, equals);
        std::string value = text.substr(equals + 1);
        if (key.front() == '~' && quillon::terminal::expectsScrambledValues(os())) {
            auto plain = quillon::terminal::unscrambleValue(value);
            if (!plain)
                return {COMMPRO_STATUS_REFUSED, {}};
            value = *plain;
        }
        options_[key] = value;
        return {COMMPRO_STATUS_OK, {}};
    }

    std::optional<std::string> os() const
    {
        const auto it = options_.find("~OS");
        return it == options_.end() ? std::nullopt : std::optional(it->second);
    }

    std::map<std::string, std::string> options_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in({data, size});
    const std::uint8_t setup = in.byte();
    std::uint32_t cutState = in.byte() * 0x01000193u + 0x811C9DC5u;

    DeviceConfig config;
    config.deviceNumber = std::uint16_t(1 + (setup & 3));
    config.faults.garbage = (setup & 4) != 0;
    config.faults.closeAfter = setup >> 3 & 7;
    if (setup & 0x40)
        config.faults.noReplyCommands.insert(COMMPRO_CMD_DISABLE_DEVICE);

    const std::vector<std::uint8_t> stream = buildStream(in, config.deviceNumber);

    quillon::terminal::OptionStore store;
    quillon::terminal::RequestLog journal;
    DeviceSession session(config, store, journal, 1);
    std::vector<Outgoing> replies;
    bool droppedSeen = false;
    for (std::size_t at = 0; at < stream.size();) {
        cutState ^= cutState << 13;
        cutState ^= cutState >> 17;
        cutState ^= cutState << 5;
        const std::size_t chunk = std::min<std::size_t>(1 + cutState % 300, stream.size() - at);
        const auto out = session.consume(std::span(stream).subspan(at, chunk));
        // Nothing at all once the connection was dropped.
        FUZZ_CHECK(!droppedSeen || out.empty());
        for (const Outgoing& reply : out) {
            FUZZ_CHECK(!droppedSeen);
            droppedSeen = reply.dropAfter;
            replies.push_back(reply);
        }
        FUZZ_CHECK(session.dropped() == droppedSeen);
        at += chunk;
    }
    session.end();

    // The requests the device must have answered, in order.
    commpro::FrameDecoder requests(FrameKind::Request);
    requests.feed(stream);
    DeviceModel model;
    std::size_t next = 0;
    while (auto request = requests.next()) {
        if (request->device != 0 && request->device != config.deviceNumber)
            continue;
        if (config.faults.closeAfter != 0 && next == config.faults.closeAfter)
            break;
        FUZZ_CHECK(next < replies.size());
        const Outgoing& reply = replies[next++];
        FUZZ_CHECK(reply.dropAfter == (next == config.faults.closeAfter));
        const DeviceModel::Reply expected = model.answer(*request);
        if (config.faults.noReplyCommands.count(request->code)) {
            FUZZ_CHECK(reply.bytes.empty());
            continue;
        }
        const auto& noise = quillon::terminal::kNoise;
        if (config.faults.garbage)
            FUZZ_CHECK(reply.bytes.size() > noise.size() &&
                       std::equal(noise.begin(), noise.end(), reply.bytes.begin()));
        commpro::FrameDecoder decoder(FrameKind::Reply);
        decoder.feed(reply.bytes);
        const auto frame = decoder.next();
        FUZZ_CHECK(frame.has_value());
        FUZZ_CHECK(!decoder.next().has_value());
        FUZZ_CHECK(decoder.buffered() == 0);
        FUZZ_CHECK(frame->device == request->device);
        FUZZ_CHECK(frame->sequence == request->sequence);
        FUZZ_CHECK(frame->code == expected.status);
        FUZZ_CHECK(frame->payload == expected.payload);
        if (!config.faults.garbage)
            FUZZ_CHECK(reply.bytes == commpro::encodeFrame(*frame));
    }
    FUZZ_CHECK(next == replies.size());
    return 0;
}
