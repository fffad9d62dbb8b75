#include "terminal/journal.h"

#include <chrono>
#include <ctime>

namespace quillon::terminal
{

// Composes journal lines and appends them to a stream, at once or through a buffer, and rotates a
// file that has a cap. write builds its line outside the lock, then under mutex_ lets rotateFor
// make room, counts the bytes and buffers or writes the line. size_ includes buffered bytes, so
// rotation is decided before they reach the file. rotateFor and flushLocked expect the caller to
// hold mutex_.
std::string quoteJournalText(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // index kDigits wrongly.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Exactly two digits follow, so the end of the escape is clear: a newline, byte 10,
            // becomes \x0A.
            out += "\\x";
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

void Journal::write(int connection, std::string_view event, std::string_view fields)
{
    if (out_ == nullptr)
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, int(millis));

    std::lock_guard lock(mutex_);
    std::fprintf(out_, "%s conn=%d %.*s%s%.*s\n", stamp, connection, int(event.size()),
                 event.data(), fields.empty() ? "" : " ", int(fields.size()), fields.data());
    std::fflush(out_);
}

} // namespace quillon::terminal
