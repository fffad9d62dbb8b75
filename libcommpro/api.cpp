// SPDX-License-Identifier: LGPL-2.1-or-later
// The exported entry points: argument checks, the handle table, the session
// open/close around a Link and the reason the last open failed.
#include "libcommpro/address.h"
#include "libcommpro/commpro.h"
#include "libcommpro/link.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace commpro
{
namespace
{

constexpr auto kConnectWait = std::chrono::milliseconds(3000);
constexpr auto kSessionOpenWait = std::chrono::milliseconds(1000);
constexpr auto kSessionCloseWait = std::chrono::milliseconds(200);
// A bounded open never waits longer than an unbounded one would.
constexpr std::int32_t kLongestOpenWaitMs = 4000;

// Handles count up and are never handed out twice; links are shared so that a
// call already holding one can finish safely while another thread closes it.
class LinkTable
{
  public:
    std::int32_t add(std::shared_ptr<Link> link)
    {
        std::lock_guard lock(mutex_);
        if (lastHandle_ == INT32_MAX)
            return 0; // out of fresh handles: refusing beats reusing one
        ++lastHandle_;
        links_.emplace(lastHandle_, std::move(link));
        return lastHandle_;
    }

    std::shared_ptr<Link> find(std::int32_t handle)
    {
        std::lock_guard lock(mutex_);
        const auto it = links_.find(handle);
        return it == links_.end() ? nullptr : it->second;
    }

    std::shared_ptr<Link> take(std::int32_t handle)
    {
        std::lock_guard lock(mutex_);
        const auto it = links_.find(handle);
        if (it == links_.end())
            return nullptr;
        auto link = std::move(it->second);
        links_.erase(it);
        return link;
    }

  private:
    std::mutex mutex_;
    std::int32_t lastHandle_ = 0;
    std::unordered_map<std::int32_t, std::shared_ptr<Link>> links_;
};

LinkTable& linkTable()
{
    // Never destroyed: a thread still inside a call during exit must not find
    // the table gone.
    static LinkTable* table = new LinkTable;
    return *table;
}

std::optional<Endpoint> endpointFor(TransportKind kind, const char* address, std::int32_t number,
                                    std::int32_t baud)
{
    Endpoint endpoint;
    if (kind == TransportKind::Tcp) {
        const auto ipv4 = parseIpv4Address(address);
        if (!ipv4 || number < 1 || number > 65535)
            return std::nullopt;
        endpoint.ipv4 = *ipv4;
        endpoint.port = std::uint16_t(number);
        return endpoint;
    }
    auto device = serialDeviceOf(address);
    const auto speed = serialSpeed(baud);
    if (!device || !speed || number < 0 || number > 65535)
        return std::nullopt;
    endpoint.devicePath = std::move(*device);
    endpoint.speed = *speed;
    return endpoint;
}

// Why the calling thread's last KAVEL_INIT gave no handle (0: it gave one).
thread_local int lastOpenError = 0;

std::int32_t refuseOpen(int error)
{
    lastOpenError = error;
    return 0;
}

int sessionOpenError(const RequestOutcome& opened)
{
    switch (opened.kind) {
    case RequestOutcome::Kind::TimedOut:
        return ETIMEDOUT;
    case RequestOutcome::Kind::Lost:
        return ECONNRESET;
    case RequestOutcome::Kind::Reply:
        break;
    }
    return opened.status == COMMPRO_STATUS_OK ? 0 : EPROTO;
}

bool badArguments(const char* buf, std::int32_t size, std::int32_t length, std::int32_t timeoutMs)
{
    if (size < 0 || length < 0 || timeoutMs < 0)
        return true;
    if (length > std::int32_t(kMaxPayload))
        return true;
    return buf == nullptr && (length > 0 || size > 0);
}

} // namespace
} // namespace commpro

using namespace commpro;

namespace commpro
{
namespace
{

// Whether the calling thread's last open made its transport (the peer took
// the connection, the serial line opened), even when the session then failed.
thread_local bool lastOpenReached = false;

// The waits of one open: the connect's end and the session open's, counted
// from the moment the transport is made and never past `limit`.
struct OpenWaits {
    Deadline connect;
    std::chrono::milliseconds sessionOpen;
    Deadline limit;
};

std::int32_t openLink(const char* module, const char* address, int32_t number, int32_t baud,
                      const OpenWaits& waits)
{
    lastOpenReached = false;
    if (module == nullptr || address == nullptr)
        return refuseOpen(EINVAL);
    const auto kind = transportForModule(module);
    if (!kind)
        return refuseOpen(EINVAL);
    const auto endpoint = endpointFor(*kind, address, number, baud);
    if (!endpoint)
        return refuseOpen(EINVAL);

    OpenResult opened = *kind == TransportKind::Tcp ? openTcpLine(*endpoint, waits.connect)
                                                    : openSerialLine(*endpoint);
    if (!opened.line)
        return refuseOpen(opened.error);
    lastOpenReached = true;
    opened.line->flush();

    const std::uint16_t device = *kind == TransportKind::Tcp ? 0 : std::uint16_t(number);
    auto link = std::make_shared<Link>(std::move(opened.line), device);
    {
        std::lock_guard lock(link->mutex());
        const Deadline sessionEnd = std::min(Clock::now() + waits.sessionOpen, waits.limit);
        const int error = sessionOpenError(link->request(COMMPRO_CMD_SESSION_OPEN, {}, sessionEnd));
        if (error != 0)
            return refuseOpen(error); // the link's destructor closes the line
    }
    const std::int32_t handle = linkTable().add(std::move(link));
    lastOpenError = handle > 0 ? 0 : EMFILE;
    return handle;
}

} // namespace
} // namespace commpro

extern "C" COMMPRO_API int32_t KAVEL_INIT(const char* module, const char* address, int32_t number,
                                          int32_t baud, int32_t, int32_t)
{
    const Deadline connectEnd = Clock::now() + kConnectWait;
    return openLink(module, address, number, baud,
                    OpenWaits{connectEnd, kSessionOpenWait, Deadline::max()});
}

extern "C" COMMPRO_API int32_t KAVEL_INIT_WITHIN(const char* module, const char* address,
                                                 int32_t number, int32_t baud, int32_t timeout_ms)
{
    lastOpenReached = false;
    if (timeout_ms < 1 || timeout_ms > kLongestOpenWaitMs)
        return refuseOpen(EINVAL);
    const Deadline limit = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // The caller's bound is the whole open's: the session open may take what
    // the connect left of it, even beyond the unbounded open's own wait.
    return openLink(module, address, number, baud,
                    OpenWaits{std::min(Clock::now() + kConnectWait, limit),
                              std::chrono::milliseconds(timeout_ms), limit});
}

extern "C" COMMPRO_API int32_t KAVEL_LAST_OPEN_REACHED(void)
{
    return lastOpenReached ? 1 : 0;
}

extern "C" COMMPRO_API int32_t KAVEL_LAST_OPEN_ERROR(void)
{
    return lastOpenError;
}

extern "C" COMMPRO_API int32_t KAVEL_SENDCMD(int32_t handle, uint16_t* word, char* buf,
                                             int32_t size, int32_t length, int32_t timeout_ms)
{
    if (word == nullptr)
        return -1;
    const Deadline deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);

    const std::shared_ptr<Link> link = linkTable().find(handle);
    if (!link) {
        *word = COMMPRO_STATUS_BAD_HANDLE;
        return -1;
    }
    if (badArguments(buf, size, length, timeout_ms)) {
        *word = COMMPRO_STATUS_BAD_ARGUMENTS;
        return -1;
    }

    std::unique_lock lock(link->mutex(), std::defer_lock);
    if (!lock.try_lock_until(deadline)) {
        *word = COMMPRO_STATUS_TIMEOUT;
        return -1;
    }
    // Closed by another thread while this call waited for the lock.
    if (link->closed()) {
        *word = COMMPRO_STATUS_BAD_HANDLE;
        return -1;
    }
    if (link->lost()) {
        *word = COMMPRO_STATUS_LINK_LOST;
        return -1;
    }

    const auto* payload = reinterpret_cast<const std::uint8_t*>(buf);
    RequestOutcome outcome =
        link->request(*word, std::span(payload, std::size_t(length)), deadline);
    switch (outcome.kind) {
    case RequestOutcome::Kind::TimedOut:
        *word = COMMPRO_STATUS_TIMEOUT;
        return -1;
    case RequestOutcome::Kind::Lost:
        *word = COMMPRO_STATUS_LINK_LOST;
        return -1;
    case RequestOutcome::Kind::Reply:
        break;
    }
    if (outcome.payload.size() > std::size_t(size)) {
        // Never hand the caller a cut-off text.
        *word = COMMPRO_STATUS_REPLY_TOO_LARGE;
        return 0;
    }
    if (!outcome.payload.empty())
        std::memcpy(buf, outcome.payload.data(), outcome.payload.size());
    *word = outcome.status;
    return 0;
}

extern "C" COMMPRO_API int32_t KAVEL_CLOSE(int32_t handle)
{
    const std::shared_ptr<Link> link = linkTable().take(handle);
    if (!link)
        return -1;
    std::lock_guard lock(link->mutex());
    if (!link->lost())
        link->request(COMMPRO_CMD_SESSION_CLOSE, {}, Clock::now() + kSessionCloseWait);
    link->shutdown();
    return 0;
}

extern "C" COMMPRO_API const char* KAVEL_STATUS_TEXT(int32_t status)
{
    if (const char* text = knownStatusText(status))
        return text;
    // One buffer per thread: a caller's text stays put while other threads
    // ask about statuses of their own.
    thread_local char unknown[48];
    std::snprintf(unknown, sizeof unknown, "unknown status %d", int(status));
    return unknown;
}
