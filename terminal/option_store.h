/* SPDX-License-Identifier: GPL-3.0-or-later */
// The device's options, shared by all of its connections. With a file the
// options outlive the process: one "Key=Value" line each, backslash, newline
// and carriage return escaped as \\, \n and \r, the whole file replaced
// atomically (temporary file + rename) on every change.
#pragma once

#include <cstddef>
#include <functional>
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

// Replaces the file at `path` with `text` so that a crash or a full disk
// leaves either the old file or the new one, never half of one: a temporary
// file beside it (mode 0600), synced, then renamed over it. False when any
// step fails; no temporary file is left behind.
bool replaceFileDurably(const std::string& path, const std::string& text);

using StoreFileWriter = std::function<bool(const std::string& path, const std::string& text)>;

using OptionChange = std::pair<std::string, std::string>; // key, value

class OptionStore
{
  public:
    OptionStore() = default; // in memory only
    // `writeFile` puts the whole file's text on disk; tests replace it to
    // watch or hold up a write.
    explicit OptionStore(std::string path, StoreLimits limits = {},
                         StoreFileWriter writeFile = replaceFileDurably)
        : path_(std::move(path)), limits_(limits), writeFile_(std::move(writeFile))
    {
    }

    // Reads the file when there is one; a missing file is an empty store.
    bool load(std::string* error);
    // Whether a change goes to a file (and so may take a disk's time).
    bool persistent() const { return !path_.empty(); }

    std::optional<std::string> get(const std::string& key) const;
    // False (and nothing changed) when the write would pass a cap or the
    // file could not be written.
    bool set(const std::string& key, const std::string& value);
    // Several writes with one file write: each change in turn is checked
    // against the caps; the ones that fit are written to the file together
    // and only then become visible to get(). Per change, whether it was
    // stored (a failed file write stores none). Readers are not held up
    // while the file is written; commits of one store run one at a time.
    std::vector<bool> commit(const std::vector<OptionChange>& changes);
    // Sets without writing the file; for presets given at start.
    void preset(const std::string& key, const std::string& value);

    std::map<std::string, std::string> snapshot() const;

  private:
    // The options with their size, so that a cap is checked without a walk.
    struct Contents {
        std::map<std::string, std::string> options;
        std::size_t bytes = 0; // keys and values held

        bool fits(const std::string& key, const std::string& value,
                  const StoreLimits& limits) const;
        void put(const std::string& key, const std::string& value);
    };

    std::string path_;
    StoreLimits limits_;
    StoreFileWriter writeFile_;
    std::mutex commitMutex_;   // one commit at a time, held while the file is written
    mutable std::mutex mutex_; // guards contents_, never held across file I/O
    Contents contents_;
};

// Reads "Key=Value" lines in the store file's format, in file order. False
// (and `error` set) when the file cannot be read; with `missingIsEmpty` a
// file that does not exist reads as no options.
bool readOptionFile(const std::string& path, bool missingIsEmpty,
                    std::vector<std::pair<std::string, std::string>>& options, std::string* error);

std::string escapeStoreText(const std::string& text);
std::string unescapeStoreText(const std::string& text);

} // namespace quillon::terminal
