// The terminal's event journal, one flushed line per event:
//
//   HH:MM:SS.mmm conn=N EVENT [field=value ...]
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
//   disconnect                                       the connection ended
// payload is the request's text up to its first zero byte; option (command 12
// only) is the option as stored, hidden values unscrambled. Quoted values
// escape backslash and double quote with a backslash and every other byte
// outside printable ASCII as \xHH. Numbers are decimal.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace quillon::terminal
{

std::string quoteJournalText(std::string_view text);

class Journal
{
  public:
    Journal() = default; // discards everything
    explicit Journal(std::FILE* out) : out_(out) {}

    void write(int connection, std::string_view event, std::string_view fields = {});

  private:
    std::mutex mutex_;
    std::FILE* out_ = nullptr;
};

} // namespace quillon::terminal
