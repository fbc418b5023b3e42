#pragma once
// The persistent store of small player values (int, float, string by key) that survives
// restarts: the game keeps its stage number here. One JSON object in a file of its own.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

/// Key/value store backed by one JSON file.
///
/// Writes go through at once: every Set/Delete that changes something rewrites the whole file
/// before it returns, so a game killed right after a Set keeps the value. A write is atomic
/// (temp file in the same directory, flushed and fsynced, then renamed over the old file), so
/// the file on disk is always either the old or the new contents, never a mix.
///
/// Mutators return true when the file matches memory after the call (also for a change that
/// needed no write). On a failed write they return false, keep the new value in memory, log
/// a warning once (until a write succeeds again) and retry at the next mutation or Save().
///
/// A missing, empty, oversized, half-written or malformed file, or one whose top level is not
/// an object, reads as empty; single entries of another type (null, bool, array, object, an
/// integer outside the int range) are dropped. The next write replaces the file cleanly.
///
/// Values keep their kind: an int is read back only by GetInt, a float only by GetFloat, a
/// string only by GetString; any other getter returns its default.
///
/// The file is read once, at construction. Calls are serialised by a mutex, so one store may
/// be shared between threads; two stores (or processes) writing one file: the last write wins.
class PrefsStore {
public:
    /// Files larger than this read as empty (a store of small values never gets near it).
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    /// Store backed by `file`. An empty path gives a memory-only store whose writes report
    /// failure. The directory is created at the first write.
    explicit PrefsStore(std::filesystem::path file);
    /// Store at DefaultPath().
    PrefsStore();

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The process-wide store at DefaultPath() (read once, at first use); never destroyed.
    static PrefsStore& Default();

    /// Where the default store lives: the environment setting SP_PREFS_FILE when set and
    /// not empty, else $XDG_DATA_HOME/sortpuzzle/prefs.json (when XDG_DATA_HOME is absolute),
    /// else $HOME/.local/share/sortpuzzle/prefs.json; empty when none of these is set.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return path_; }

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    bool SetInt(std::string_view key, int value);
    /// Non-finite values (NaN, infinities) have no JSON form: refused, returns false, the
    /// previous value stays.
    bool SetFloat(std::string_view key, float value);
    /// Keys and strings must be valid UTF-8 (JSON text); others are refused (returns false).
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    /// Writes the file if an earlier write failed; true when the file matches memory.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;

    bool Put(std::string_view key, Value value);
    void Load();
    bool WriteLocked();

    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    mutable std::mutex mutex_;
    bool dirty_ = false;          // memory holds changes the file lacks
    bool failureLogged_ = false;  // quiet repeated failures until a write succeeds
};

}  // namespace eng
