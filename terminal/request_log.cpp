// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/request_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::terminal
{

std::string quoteJournalText(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte >= 0x7F) {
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

RequestLog::~RequestLog()
{
    flush();
    if (ownsOut_ && out_)
        std::fclose(out_);
}

void RequestLog::setBuffered(bool buffered)
{
    std::lock_guard lock(mutex_);
    if (!buffered)
        flushLocked();
    buffered_ = buffered;
}

void RequestLog::flush()
{
    std::lock_guard lock(mutex_);
    flushLocked();
}

void RequestLog::flushLocked()
{
    if (pending_.empty() || out_ == nullptr)
        return;
    std::fwrite(pending_.data(), 1, pending_.size(), out_);
    std::fflush(out_);
    pending_.clear();
}

std::unique_ptr<RequestLog> RequestLog::openFile(const std::string& path, std::uint64_t maxBytes,
                                                 std::string* error)
{
    auto journal = std::make_unique<RequestLog>();
    journal->path_ = path;
    journal->maxBytes_ = maxBytes;
    journal->keepsLines_ = true;
    if (!journal->reopen()) {
        if (error)
            *error = "cannot open journal " + path;
        return nullptr;
    }
    return journal;
}

bool RequestLog::reopen()
{
    if (ownsOut_ && out_)
        std::fclose(out_);
    out_ = nullptr;
    ownsOut_ = false;
    // Mode 0600 from the start: the journal tells who talked to the device
    // and what it was told, which is nobody else's business.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info {
    };
    size_ = ::fstat(fd, &info) == 0 ? std::uint64_t(info.st_size) : 0;
    out_ = ::fdopen(fd, "a");
    if (out_ == nullptr) {
        ::close(fd);
        return false;
    }
    ownsOut_ = true;
    return true;
}

void RequestLog::rotateFor(std::size_t lineBytes)
{
    if (maxBytes_ == 0 || path_.empty() || size_ == 0 || size_ + lineBytes <= maxBytes_)
        return;
    flushLocked();
    std::fflush(out_);
    const std::string previous = path_ + ".1";
    if (std::rename(path_.c_str(), previous.c_str()) != 0) {
        // Go on in the same file rather than lose lines, and try again only
        // after another cap's worth instead of on every line.
        size_ = 0;
        return;
    }
    reopen();
}

void RequestLog::write(int connection, std::string_view event, std::string_view fields)
{
    write({}, connection, event, fields);
}

void RequestLog::write(std::string_view device, int connection, std::string_view event,
                       std::string_view fields)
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

    std::string line = stamp;
    line += " conn=" + std::to_string(connection) + " ";
    line += event;
    if (!fields.empty()) {
        line.push_back(' ');
        line += fields;
    }
    if (!device.empty()) {
        line += " addr=";
        line += device;
    }
    line.push_back('\n');

    std::lock_guard lock(mutex_);
    rotateFor(line.size());
    if (out_ == nullptr)
        return;
    size_ += line.size();
    if (buffered_) {
        pending_ += line;
        return;
    }
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

} // namespace quillon::terminal
