/* SPDX-License-Identifier: GPL-3.0-or-later */
// What the simulated device does with the bytes of one connection: decode the
// requests, answer them from the shared option store, and apply the faults
// asked for on the command line. No I/O here, so tests and fuzzers can drive
// it with plain byte strings.
#pragma once

#include "libcommpro/frame.h"
#include "terminal/option_store.h"
#include "terminal/request_log.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon::terminal
{

struct FaultPlan {
    std::set<std::string> failWriteKeys; // writes answered 2004
    std::set<std::uint16_t> noReplyCommands;
    std::set<std::uint16_t> refusedCommands; // answered 2003, nothing done
    std::set<std::uint16_t> hangUpCommands;  // the connection dropped, unanswered
    int delayMs = 0;                         // applied by the server before each reply
    bool garbage = false;                    // noise bytes before each reply
    unsigned badCrcEvery = 0;                // every N-th reply of a connection damaged; 0 = never
    unsigned closeAfter = 0;                 // drop the connection after N requests; 0 = never
};

struct DeviceConfig {
    std::uint16_t deviceNumber = 1;
    FaultPlan faults;
    std::string journalName; // in a fleet: the device's address, on each journal line
};

// One reply to send. `bytes` may be empty (a request left unanswered); when
// `dropAfter` is set the connection is closed once the bytes are out.
struct Outgoing {
    std::vector<std::uint8_t> bytes;
    bool dropAfter = false;
};

// Noise sent before replies under --garbage. It holds a magic with a wrong
// version so that a receiver has to resynchronise past it.
extern const std::vector<std::uint8_t> kNoise;

// A write of an option that waits for the store's file (see
// DeviceSession::deferStoreWrites).
struct StoreWrite {
    std::string key;
    std::string value;
};

class DeviceSession
{
  public:
    DeviceSession(const DeviceConfig& config, OptionStore& store, RequestLog& journal,
                  int connection);

    // With a store file, a write's reply waits for the file to be written:
    // the session hands the write out (takeStoreWrite) and answers no further
    // request until finishStoreWrite(), so the caller can let the disk work
    // while it serves others. Off by default: the write is done in place.
    void deferStoreWrites(bool defer) { deferStoreWrites_ = defer; }

    std::vector<Outgoing> consume(std::span<const std::uint8_t> bytes);
    // The write the session waits for, once; nothing when there is none.
    std::optional<StoreWrite> takeStoreWrite();
    bool awaitingStore() const { return pendingWrite_.has_value(); }
    // The outcome of the write handed out: its reply, then the replies to
    // the requests that arrived meanwhile (up to the next deferred write).
    std::vector<Outgoing> finishStoreWrite(bool stored);
    // The connection ended (or the line closed): a pending restart happens now.
    void end();
    bool dropped() const { return dropped_; }
    // Requests answered (or deliberately left unanswered) so far.
    unsigned requestsHandled() const { return requests_; }
    // True once after the device restarted because of this session (the
    // session closed, or its connection ended, after a 1004).
    bool takeRestart() { return std::exchange(restarted_, false); }

  private:
    struct Answer {
        std::uint16_t status;
        std::vector<std::uint8_t> payload;
    };
    struct PendingWrite {
        commpro::Frame request;
        std::optional<StoreWrite> toHandOut; // until takeStoreWrite()
    };

    // Answers the buffered requests until none is left or one waits for the store.
    void answerBuffered(std::vector<Outgoing>& out);
    // Nothing when the request's answer waits for the store.
    std::optional<Outgoing> handle(const commpro::Frame& request);
    Outgoing conclude(const commpro::Frame& request, Answer answer);
    // journalFields: the request's journal line to add to, or nothing when
    // the journal discards its lines.
    Answer answer(const commpro::Frame& request, std::string* journalFields);
    Answer readOption(const std::string& text) const;
    Answer writeOption(const commpro::Frame& request, const std::string& text,
                       std::string* journalFields);
    std::vector<std::uint8_t> wireReply(const commpro::Frame& request, Answer answer);
    void restartIfPending();
    void note(std::string_view event, std::string_view fields = {});

    const DeviceConfig& config_;
    OptionStore& store_;
    RequestLog& journal_;
    int connection_;
    commpro::FrameDecoder decoder_{commpro::FrameKind::Request};
    std::optional<PendingWrite> pendingWrite_;
    unsigned requests_ = 0;
    unsigned replies_ = 0;
    bool deferStoreWrites_ = false;
    bool restartPending_ = false;
    bool restarted_ = false;
    bool dropped_ = false;
    bool ended_ = false;
};

} // namespace quillon::terminal
