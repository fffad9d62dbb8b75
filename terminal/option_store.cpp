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

bool OptionStore::load(std::string* error)
{
    if (path_.empty())
        return true;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = "cannot read " + path_;
        return false;
    }
    std::lock_guard lock(mutex_);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        options_[unescapeStoreText(line.substr(0, equals))] =
            unescapeStoreText(line.substr(equals + 1));
    }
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

bool OptionStore::set(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex_);
    const auto previous = options_.find(key);
    const std::optional<std::string> old =
        previous == options_.end() ? std::nullopt : std::optional(previous->second);
    options_[key] = value;
    if (saveLocked())
        return true;
    if (old)
        options_[key] = *old;
    else
        options_.erase(key);
    return false;
}

void OptionStore::preset(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex_);
    options_[key] = value;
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
