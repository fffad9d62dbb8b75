/* SPDX-License-Identifier: GPL-3.0-or-later */
// The terminal's request log (its journal, as --journal names the file), one
// line per event:
//
//   HH:MM:SS.mmm conn=N EVENT [field=value ...] [addr=A.B.C.D]
//
// EVENT is the third blank-separated word, one of
//   connect            peer="..."                    a connection (or the serial line) opened
//   request            cmd= seq= device= payload="..." [option="..."]
//   reply              cmd= seq= status=             the answer sent back
//   noreply            cmd= seq=                     not answered (--no-reply)
//   ignored            cmd= seq= device=             addressed to another device number
//   restart-requested                                command 1004 arrived
//   restart                                          the restart itself, when the session ends
//   drop                                             connection closed on purpose (--close-after)
//   idle               seconds=                      closed: no request completed in time
//   disconnect                                       the connection ended
// payload is the request's text up to its first zero byte; option (command 12
// only) is the option as stored, hidden values unscrambled. Values of secret
// keys (secrets.h) read "***" in both. Quoted values escape backslash and
// double quote with a backslash and every other byte outside printable ASCII
// as \xHH. Numbers are decimal. In a fleet every line ends with the address
// of the device it concerns.
//
// A journal file is created readable by its owner only, and when it would
// grow beyond its cap it is renamed to FILE.1 (replacing an older one) and
// started afresh.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quillon::terminal
{

std::string quoteJournalText(std::string_view text);

class RequestLog
{
  public:
    RequestLog() = default; // discards everything
    // Lines go to `out`, which the caller owns; no cap.
    explicit RequestLog(std::FILE* out) : out_(out), keepsLines_(out != nullptr) {}
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Appends to the file at `path` (created 0600), rotating it at
    // `maxBytes`. Nothing (and `error` set) when it cannot be opened.
    static std::unique_ptr<RequestLog> openFile(const std::string& path, std::uint64_t maxBytes,
                                                std::string* error);

    // Buffered, lines wait for flush(): an event loop writes the lines of
    // one wake-up with one system call. Unbuffered (the default) each line
    // is written at once.
    void setBuffered(bool buffered);
    void flush();

    // False for a journal that discards everything: a caller may skip
    // composing its lines.
    bool keepsLines() const { return keepsLines_; }

    void write(int connection, std::string_view event, std::string_view fields = {});
    // The same, for one device of a fleet (`device` is its address).
    void write(std::string_view device, int connection, std::string_view event,
               std::string_view fields = {});

  private:
    bool reopen();
    void rotateFor(std::size_t lineBytes);
    void flushLocked();

    std::mutex mutex_;
    std::FILE* out_ = nullptr;
    bool ownsOut_ = false;
    bool keepsLines_ = false;
    std::string path_;
    std::uint64_t maxBytes_ = 0; // 0: no cap
    std::uint64_t size_ = 0;     // bytes in the file, pending ones included
    bool buffered_ = false;
    std::string pending_;
};

} // namespace quillon::terminal
