#include "terminal/option_store.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace quillon::terminal
{

std::string escapeStoreText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string unescapeStoreText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    }
    return out;
}

bool readOptionFile(const std::string& path, bool missingIsEmpty,
                    std::vector<std::pair<std::string, std::string>>& options, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT && missingIsEmpty)
            return true;
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        options.emplace_back(unescapeStoreText(line.substr(0, equals)),
                             unescapeStoreText(line.substr(equals + 1)));
    }
    return true;
}

bool OptionStore::load(std::string* error)
{
    if (path_.empty())
        return true;
    std::vector<std::pair<std::string, std::string>> options;
    if (!readOptionFile(path_, true, options, error))
        return false;
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : options)
        putLocked(key, value);
    return true;
}

std::optional<std::string> OptionStore::get(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    const auto it = options_.find(key);
    if (it == options_.end())
        return std::nullopt;
    return it->second;
}

bool OptionStore::withinLimitsLocked(const std::string& key, const std::string& value) const
{
    const auto existing = options_.find(key);
    const std::size_t count = options_.size() + (existing == options_.end() ? 1 : 0);
    const std::size_t bytes =
        bytes_ + key.size() + value.size() -
        (existing == options_.end() ? 0 : existing->first.size() + existing->second.size());
    // A store already beyond a cap (presets) still takes writes that do not
    // make it larger.
    const bool countOk = count <= limits_.maxOptions || count <= options_.size();
    const bool bytesOk = bytes <= limits_.maxBytes || bytes <= bytes_;
    return countOk && bytesOk;
}

void OptionStore::putLocked(const std::string& key, const std::string& value)
{
    const auto existing = options_.find(key);
    if (existing != options_.end()) {
        bytes_ -= existing->second.size();
        existing->second = value;
    } else {
        bytes_ += key.size();
        options_.emplace(key, value);
    }
    bytes_ += value.size();
}

void OptionStore::eraseLocked(const std::string& key)
{
    const auto existing = options_.find(key);
    if (existing == options_.end())
        return;
    bytes_ -= existing->first.size() + existing->second.size();
    options_.erase(existing);
}

bool OptionStore::set(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex_);
    if (!withinLimitsLocked(key, value))
        return false;
    const auto previous = options_.find(key);
    const std::optional<std::string> old =
        previous == options_.end() ? std::nullopt : std::optional(previous->second);
    putLocked(key, value);
    if (saveLocked())
        return true;
    if (old)
        putLocked(key, *old);
    else
        eraseLocked(key);
    return false;
}

void OptionStore::preset(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex_);
    putLocked(key, value);
}

std::map<std::string, std::string> OptionStore::snapshot() const
{
    std::lock_guard lock(mutex_);
    return options_;
}

bool OptionStore::saveLocked() const
{
    if (path_.empty())
        return true;
    std::string text;
    for (const auto& [key, value] : options_)
        text += escapeStoreText(key) + "=" + escapeStoreText(value) + "\n";

    // Written beside the target and renamed over it, so a crash or a full
    // disk leaves either the old file or the new one, never half of one.
    std::string temporary = path_ + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += std::size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), path_.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace quillon::terminal
