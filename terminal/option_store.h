// The device's options, shared by all of its connections. With a file the
// options outlive the process: one "Key=Value" line each, backslash, newline
// and carriage return escaped as \\, \n and \r, the whole file replaced
// atomically (temporary file + rename) on every change.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillon::terminal
{

// What clients may make the store hold. A write that would take the store
// beyond either cap is refused, so a peer cannot make the device (or its
// file) grow without bound; presets and the file given at start are the
// operator's and are not capped.
struct StoreLimits {
    std::size_t maxOptions = 1024;
    std::size_t maxBytes = 256 * 1024; // keys and values together
};

class OptionStore
{
  public:
    OptionStore() = default; // in memory only
    explicit OptionStore(std::string path, StoreLimits limits = {})
        : path_(std::move(path)), limits_(limits)
    {
    }

    // Reads the file when there is one; a missing file is an empty store.
    bool load(std::string* error);

    std::optional<std::string> get(const std::string& key) const;
    // False (and nothing changed) when the write would pass a cap or the
    // file could not be written.
    bool set(const std::string& key, const std::string& value);
    // Sets without writing the file; for presets given at start.
    void preset(const std::string& key, const std::string& value);

    std::map<std::string, std::string> snapshot() const;

  private:
    bool saveLocked() const;

    void putLocked(const std::string& key, const std::string& value);
    void eraseLocked(const std::string& key);
    bool withinLimitsLocked(const std::string& key, const std::string& value) const;

    std::string path_;
    StoreLimits limits_;
    std::size_t bytes_ = 0; // keys and values held
    mutable std::mutex mutex_;
    std::map<std::string, std::string> options_;
};

// Reads "Key=Value" lines in the store file's format, in file order. False
// (and `error` set) when the file cannot be read; with `missingIsEmpty` a
// file that does not exist reads as no options.
bool readOptionFile(const std::string& path, bool missingIsEmpty,
                    std::vector<std::pair<std::string, std::string>>& options, std::string* error);

std::string escapeStoreText(const std::string& text);
std::string unescapeStoreText(const std::string& text);

} // namespace quillon::terminal
