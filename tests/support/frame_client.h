/* SPDX-License-Identifier: GPL-3.0-or-later */
// A raw client of the simulated terminal: frames out, reply frames in, over
// one TCP connection of its own; every wait bounded.
#pragma once

#include "libcommpro/frame.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon::testing
{

// A blocking TCP connection to host:port, or -1 with the reason in *error.
int connectTo(const std::string& host, std::uint16_t port, int* error = nullptr);

// The bytes of a request whose payload is `text` and its closing zero.
std::vector<std::uint8_t> requestFrame(std::uint16_t code, const std::string& text,
                                       std::uint16_t seq);

class FrameClient
{
  public:
    FrameClient(const std::string& host, std::uint16_t port);
    explicit FrameClient(std::uint16_t port) : FrameClient("127.0.0.1", port) {}
    ~FrameClient();
    FrameClient(const FrameClient&) = delete;
    FrameClient& operator=(const FrameClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Whether all of `bytes` went out.
    bool sendBytes(const std::vector<std::uint8_t>& bytes);
    // One request and its reply (at most 5 s).
    std::optional<commpro::Frame> exchange(std::uint16_t code, const std::string& text,
                                           std::uint16_t seq);
    // The next reply frame, waiting at most `limit`.
    std::optional<commpro::Frame> receive(std::chrono::milliseconds limit);

  private:
    int fd_;
    commpro::FrameDecoder decoder_{commpro::FrameKind::Reply};
};

} // namespace quillon::testing
