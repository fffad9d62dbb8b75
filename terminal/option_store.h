// The device's options, shared by all of its connections. With a file the
// options outlive the process: one "Key=Value" line each, backslash, newline
// and carriage return escaped as \\, \n and \r, the whole file replaced
// atomically (temporary file + rename) on every change.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace quillon::terminal
{

class OptionStore
{
  public:
    OptionStore() = default; // in memory only
    explicit OptionStore(std::string path) : path_(std::move(path)) {}

    // Reads the file when there is one; a missing file is an empty store.
    bool load(std::string* error);

    std::optional<std::string> get(const std::string& key) const;
    // False (and nothing changed) when the file could not be written.
    bool set(const std::string& key, const std::string& value);
    // Sets without writing the file; for presets given at start.
    void preset(const std::string& key, const std::string& value);

    std::map<std::string, std::string> snapshot() const;

  private:
    bool saveLocked() const;

    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> options_;
};

std::string escapeStoreText(const std::string& text);
std::string unescapeStoreText(const std::string& text);

} // namespace quillon::terminal
