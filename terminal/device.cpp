// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/device.h"

#include "libcommpro/commpro.h"
#include "terminal/scramble.h"
#include "terminal/secrets.h"

namespace quillon::terminal
{
namespace
{

// The text a request carries: its payload up to the first zero byte.
std::string payloadText(const std::vector<std::uint8_t>& payload)
{
    // A payload without a zero byte is taken whole. An empty one gives empty text, which
    // readOption() answers as no such option and writeOption() refuses.
    std::string text;
    for (std::uint8_t byte : payload) {
        if (byte == 0)
            break;
        text.push_back(char(byte));
    }
    return text;
}

bool isHiddenKey(const std::string& key)
{
    return !key.empty() && key.front() == '~';
}

} // namespace

// Put in front of each reply by wireReply() while the garbage fault is on.
const std::vector<std::uint8_t> kNoise{0x00, 0xA5, 0x13, 0xA5, 0x5A, 0x07, 0xFF,
                                       'n',  'o',  'i',  's',  'e',  0xA5};

DeviceSession::DeviceSession(const DeviceConfig& config, OptionStore& store, RequestLog& journal,
                             int connection)
    : config_(config), store_(store), journal_(journal), connection_(connection)
{
}

// A call may bring part of a request or several at once. Each request answered now adds one item,
// in order of arrival; while a store write is pending, the bytes only wait in the decoder.
std::vector<Outgoing> DeviceSession::consume(std::span<const std::uint8_t> bytes)
{
    std::vector<Outgoing> out;
    // After a drop, further bytes are discarded unread.
    if (dropped_)
        return out;
    decoder_.feed(bytes);
    answerBuffered(out);
    return out;
}

std::optional<StoreWrite> DeviceSession::takeStoreWrite()
{
    if (!pendingWrite_)
        return std::nullopt;
    // Empties toHandOut, so the write is given out once. pendingWrite_ itself stays set and holds
    // back later requests until finishStoreWrite().
    return std::exchange(pendingWrite_->toHandOut, std::nullopt);
}

std::vector<Outgoing> DeviceSession::finishStoreWrite(bool stored)
{
    std::vector<Outgoing> out;
    if (!pendingWrite_)
        return out;
    const commpro::Frame request = std::move(pendingWrite_->request);
    pendingWrite_.reset();
    const auto status =
        static_cast<std::uint16_t>(stored ? COMMPRO_STATUS_OK : COMMPRO_STATUS_STORE_FAILED);
    out.push_back(conclude(request, {status, {}}));
    if (out.back().dropAfter) {
        dropped_ = true;
        decoder_.clear();
        return out;
    }
    answerBuffered(out);
    return out;
}

void DeviceSession::answerBuffered(std::vector<Outgoing>& out)
{
    // Stopping at a pending write keeps replies in the order of their requests and lets a later
    // read see the value just written.
    while (!pendingWrite_ && !dropped_) {
        auto request = decoder_.next();
        if (!request)
            return;
        // Device 0 is always accepted. With own number 5, requests for 0 and 5 are handled; one
        // for 7 is only journaled and does not count towards closeAfter, since handle() does the
        // counting.
        if (request->device != 0 && request->device != config_.deviceNumber) {
            // Another device's request on a shared line: not ours to answer.
            note("ignored", "cmd=" + std::to_string(request->code) +
                                " seq=" + std::to_string(request->sequence) +
                                " device=" + std::to_string(request->device));
            continue;
        }
        auto answered = handle(*request);
        if (!answered)
            return; // the reply waits for the store
        out.push_back(std::move(*answered));
        // The dropping request's own item stays in `out`; whatever is buffered behind it is
        // cleared unanswered.
        if (out.back().dropAfter) {
            dropped_ = true;
            decoder_.clear();
        }
    }
}

std::optional<Outgoing> DeviceSession::handle(const commpro::Frame& request)
{
    ++requests_;
    // A fleet answers tens of thousands of requests a second; lines that
    // would be thrown away are not composed.
    const bool journaled = journal_.keepsLines();
    std::string fields;
    if (journaled)
        fields = "cmd=" + std::to_string(request.code) +
                 " seq=" + std::to_string(request.sequence) +
                 " device=" + std::to_string(request.device) +
                 " payload=" + quoteJournalText(maskSecretOption(payloadText(request.payload)));
    const bool refused = config_.faults.refusedCommands.count(request.code) != 0;
    Answer reply = refused ? Answer{COMMPRO_STATUS_REFUSED, {}}
                           : answer(request, journaled ? &fields : nullptr);
    if (journaled)
        note("request", fields);
    if (pendingWrite_)
        return std::nullopt;
    return conclude(request, std::move(reply));
}

Outgoing DeviceSession::conclude(const commpro::Frame& request, Answer reply)
{
    const bool journaled = journal_.keepsLines();
    const bool hangUp = config_.faults.hangUpCommands.count(request.code) != 0;
    const bool silent = hangUp || config_.faults.noReplyCommands.count(request.code) != 0;
    Outgoing out;
    const auto ids = [&request] {
        return "cmd=" + std::to_string(request.code) + " seq=" + std::to_string(request.sequence);
    };
    if (silent) {
        if (journaled)
            note("noreply", ids());
    } else {
        if (journaled)
            note("reply", ids() + " status=" + std::to_string(reply.status));
        out.bytes = wireReply(request, std::move(reply));
    }
    // A refused restart is not pending.
    if (request.code == COMMPRO_CMD_RESTART_DEVICE && restartPending_)
        note("restart-requested");
    if (request.code == COMMPRO_CMD_SESSION_CLOSE)
        restartIfPending();
    if (hangUp || (config_.faults.closeAfter != 0 && requests_ >= config_.faults.closeAfter)) {
        note("drop");
        out.dropAfter = true;
    }
    return out;
}

DeviceSession::Answer DeviceSession::answer(const commpro::Frame& request,
                                            std::string* journalFields)
{
    switch (request.code) {
    case COMMPRO_CMD_SESSION_OPEN:
    case COMMPRO_CMD_SESSION_CLOSE:
    case COMMPRO_CMD_ENABLE_DEVICE:
    case COMMPRO_CMD_DISABLE_DEVICE:
    case COMMPRO_CMD_REFRESH_DATA:
        // Nothing changes for these here; closing a session has its effect later, in conclude().
        return {COMMPRO_STATUS_OK, {}};
    case COMMPRO_CMD_RESTART_DEVICE:
        // Only remembered: the restart itself waits for the session close or for end(), whichever
        // comes first.
        restartPending_ = true;
        return {COMMPRO_STATUS_OK, {}};
    case COMMPRO_CMD_READ_OPTION:
        return readOption(payloadText(request.payload));
    case COMMPRO_CMD_WRITE_OPTION:
        return writeOption(request, payloadText(request.payload), journalFields);
    default:
        return {COMMPRO_STATUS_UNKNOWN_COMMAND, {}};
    }
}

DeviceSession::Answer DeviceSession::readOption(const std::string& key) const
{
    if (key.empty())
        return {COMMPRO_STATUS_NO_SUCH_OPTION, {}};
    const auto value = store_.get(key);
    if (!value)
        return {COMMPRO_STATUS_NO_SUCH_OPTION, {}};
    // Key, zero, value, zero: key "APN" with value "net" takes 3 + 1 + 3 + 1 = 8 bytes, all of
    // which count against the payload limit.
    std::vector<std::uint8_t> payload(key.begin(), key.end());
    payload.push_back(0);
    payload.insert(payload.end(), value->begin(), value->end());
    payload.push_back(0);
    // Only a preset or a hand-edited store can hold a value this long; a
    // reply that cannot be framed is refused rather than cut short.
    if (payload.size() > commpro::kMaxPayload)
        return {COMMPRO_STATUS_REFUSED, {}};
    return {COMMPRO_STATUS_OK, std::move(payload)};
}

DeviceSession::Answer DeviceSession::writeOption(const commpro::Frame& request,
                                                 const std::string& text,
                                                 std::string* journalFields)
{
    // Only the first "=" splits, so "A=b=c" is key "A" with value "b=c". An empty value is
    // allowed, an empty key is not.
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return {COMMPRO_STATUS_REFUSED, {}};
    const std::string key = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    // Decided by the "~OS" held before this write, even when "~OS" is the
    // key being written.
    if (isHiddenKey(key) && expectsScrambledValues(store_.get("~OS"))) {
        auto plain = unscrambleValue(value);
        if (!plain)
            return {COMMPRO_STATUS_REFUSED, {}};
        value = std::move(*plain);
    }
    // Placed ahead of the steps that can fail, so a write that the store or a fault turns down is
    // journaled with its option too.
    if (journalFields)
        *journalFields += " option=" + quoteJournalText(maskSecretOption(key + "=" + value));
    // Tested before deferring, so such a key fails at once and no store write is handed out.
    if (config_.faults.failWriteKeys.count(key) != 0)
        return {COMMPRO_STATUS_STORE_FAILED, {}};
    // A store that is not persistent is written directly, even with deferring on.
    if (deferStoreWrites_ && store_.persistent()) {
        pendingWrite_ = PendingWrite{request, StoreWrite{key, std::move(value)}};
        return {COMMPRO_STATUS_OK, {}}; // not sent: finishStoreWrite() answers
    }
    if (!store_.set(key, value))
        return {COMMPRO_STATUS_STORE_FAILED, {}};
    return {COMMPRO_STATUS_OK, {}};
}

std::vector<std::uint8_t> DeviceSession::wireReply(const commpro::Frame& request, Answer answer)
{
    ++replies_;
    commpro::Frame reply;
    reply.kind = commpro::FrameKind::Reply;
    // Device and sequence are echoed so the sender can match the reply to its request; the code
    // field carries the status.
    reply.device = request.device;
    reply.sequence = request.sequence;
    reply.code = answer.status;
    reply.payload = std::move(answer.payload);
    std::vector<std::uint8_t> frame = commpro::encodeFrame(reply);
    // With 3, replies 3, 6 and 9 go out with their last byte inverted. Requests without a reply do
    // not count, as they never get here. Testing for 0 first avoids a division by zero.
    if (config_.faults.badCrcEvery != 0 && replies_ % config_.faults.badCrcEvery == 0)
        frame.back() ^= 0xFF;
    if (!config_.faults.garbage)
        return frame;
    std::vector<std::uint8_t> bytes = kNoise;
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    return bytes;
}

void DeviceSession::note(std::string_view event, std::string_view fields)
{
    journal_.write(config_.journalName, connection_, event, fields);
}

void DeviceSession::restartIfPending()
{
    if (!restartPending_)
        return;
    // Cleared first, so one restart request gives one restart even though both the session close
    // and end() call this.
    restartPending_ = false;
    restarted_ = true;
    note("restart");
}

void DeviceSession::end()
{
    if (ended_)
        return;
    ended_ = true;
    // Covers a link that ends without a session close: the restart still takes place, and is
    // journaled before the disconnect.
    restartIfPending();
    note("disconnect");
}

} // namespace quillon::terminal
