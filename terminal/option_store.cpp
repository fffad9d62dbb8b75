// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/option_store.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace quillon::terminal
{

// Keeps options in a map and, when a path is set, in a text file of escaped key=value lines. Reads
// are answered from memory; commit checks changes against the limits, writes the whole file
// through writeFile_ and only then shows the changes to readers. load and preset skip the limits
// and do not write the file, but a later commit that writes it includes their values. mutex_
// guards the contents, while commitMutex_ lets one commit run at a time.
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

// Reads left to right, each backslash taking the next character with it, so an escaped backslash
// followed by n stays a backslash and an n and does not become a newline. An unknown escape loses
// its backslash; a lone one at the end of the text is kept.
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
        // load allows a missing file, as a new store has none yet; for a preset file the same case
        // is an error.
        if (errno == ENOENT && missingIsEmpty)
            return true;
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Accepts files with CRLF line ends. A carriage return that belongs to a value is stored
        // escaped, so it is not stripped here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        // Lines without "=" or with an empty key are skipped without an error. The first "="
        // splits, so A=b=c gives A the value b=c, and A= gives it an empty value.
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
    // Applied in file order, so the last line for a repeated key wins. The file was read in full
    // beforehand, so a failed open leaves the contents as they were.
    for (const auto& [key, value] : options)
        contents_.put(key, value);
    return true;
}

std::optional<std::string> OptionStore::get(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    const auto it = contents_.options.find(key);
    if (it == contents_.options.end())
        return std::nullopt;
    return it->second;
}

bool OptionStore::Contents::fits(const std::string& key, const std::string& value,
                                 const StoreLimits& limits) const
{
    const auto existing = options.find(key);
    const std::size_t count = options.size() + (existing == options.end() ? 1 : 0);
    // The total as if the change were made. A replaced pair is taken off whole because its key is
    // added again: with 10 bytes held, changing ab=q to ab=xyz gives 10 + 2 + 3 - 3 = 12.
    const std::size_t after =
        bytes + key.size() + value.size() -
        (existing == options.end() ? 0 : existing->first.size() + existing->second.size());
    // A store already beyond a cap (presets) still takes writes that do not
    // make it larger.
    const bool countOk = count <= limits.maxOptions || count <= options.size();
    const bool bytesOk = after <= limits.maxBytes || after <= bytes;
    return countOk && bytesOk;
}

// Keeps bytes equal to the summed lengths of all keys and values, which fits relies on. For a
// known key only the value's length changes. No limit is checked here; a caller bound by the
// limits asks fits first.
void OptionStore::Contents::put(const std::string& key, const std::string& value)
{
    const auto existing = options.find(key);
    if (existing != options.end()) {
        bytes -= existing->second.size();
        existing->second = value;
    } else {
        bytes += key.size();
        options.emplace(key, value);
    }
    bytes += value.size();
}

bool OptionStore::set(const std::string& key, const std::string& value)
{
    return commit({{key, value}}).front();
}

// Returns one flag per change, in order. A change that does not fit is refused alone, and each
// change is judged with the accepted ones before it already in place.
std::vector<bool> OptionStore::commit(const std::vector<OptionChange>& changes)
{
    // Held to the end, so that no second commit can start from a copy that lacks these changes.
    std::lock_guard committing(commitMutex_);
    std::unique_lock lock(mutex_);
    std::vector<bool> stored;
    stored.reserve(changes.size());
    if (path_.empty()) {
        for (const auto& [key, value] : changes) {
            stored.push_back(contents_.fits(key, value, limits_));
            if (stored.back())
                contents_.put(key, value);
        }
        return stored;
    }

    // Worked out on a copy: until the file holds the changes, readers see
    // the options as they were, and a failed write leaves them so.
    Contents next = contents_;
    // Released during the file write, so readers do not wait for the disk.
    lock.unlock();
    bool any = false;
    for (const auto& [key, value] : changes) {
        stored.push_back(next.fits(key, value, limits_));
        if (stored.back())
            next.put(key, value);
        any = any || stored.back();
    }
    // With every change refused the file is left alone, and the flags are already all false.
    if (!any)
        return stored;
    std::string text;
    for (const auto& [key, value] : next.options)
        text += escapeStoreText(key) + "=" + escapeStoreText(value) + "\n";
    // One write covers the whole batch, so its failure refuses all changes, including those that
    // fitted.
    if (!writeFile_(path_, text))
        return std::vector<bool>(changes.size(), false);
    lock.lock();
    contents_ = std::move(next);
    return stored;
}

void OptionStore::preset(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex_);
    contents_.put(key, value);
}

std::map<std::string, std::string> OptionStore::snapshot() const
{
    std::lock_guard lock(mutex_);
    return contents_.options;
}

// Writes a new file beside the old one and renames it into place, so whoever opens path finds
// either the old text or the new, not a mixture. The temporary name shares the directory because
// rename cannot cross file systems.
bool replaceFileDurably(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        // write may take only part of the text, so the loop goes on from written, and an
        // interrupted call is repeated. A result of 0 counts as failure, or the loop might never
        // end.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += std::size_t(n);
    }
    // The text is synced before the rename; otherwise a crash could leave path naming an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands before && so that it runs after an earlier error too and the descriptor does
    // not leak; its own failure also counts.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace quillon::terminal
