#pragma once
// The persistent store of small player values (int, float, string by key) that survives
// restarts: the game keeps its stage number here. One JSON object, kept by a PrefsStorage: a
// file of its own natively (FilePrefsStorage), the browser's storage on the web.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/FileSizeLimits.h"
#include "platform/storage/PrefsStorage.h"

namespace eng {

/// Key/value store backed by one JSON object in a PrefsStorage.
///
/// Writes go through at once: every Set/Delete that changes something writes the object before
/// it returns, so a game killed right after a Set keeps the value. A write is atomic (the
/// storage's promise; for a file: temp file in the same directory, flushed and fsynced, then
/// renamed over the old file), so what is saved is always either the old or the new contents,
/// never a mix.
///
/// Writes merge. Under the storage's lock a write reads what is saved now, changes there only
/// the keys this store changed (set or deleted) since its last write, and writes that back;
/// memory then holds the merged values. So two stores, or two game processes, on one file
/// keep each other's keys: a stage saved by one survives a switch flipped by the other. Where
/// both changed one key, the later write wins. A Set that leaves this store's value as it
/// was writes nothing. DeleteAll starts the write from nothing; DeleteWhere also deletes the
/// matching keys saved meanwhile by another writer.
///
/// Mutators return true when the change is saved (also for a change that needed no write).
/// On a failed write they return false, keep the new value in memory, log a warning once
/// (until a write succeeds again) and retry at the next mutation or Save().
///
/// What damaged or unreadable contents read as:
/// - Missing: nothing saved; the store starts from the defaults.
/// - Damaged (empty, oversized, half-written or malformed, or not an object at the top): one
///   warning, and the bytes are kept aside (PrefsStorage::SetAside; a file becomes
///   NAME.broken-TIME beside it) before anything replaces them; the store starts from the
///   defaults. If they cannot be kept aside they are never replaced (writes fail, in memory).
/// - Unreadable now (no permission, an I/O error): one warning; the store starts from the
///   defaults in memory and never writes over what it could not read. Each later write reads
///   again first; once the contents can be read, the saved values win over this run's for
///   every key they hold (this run began from the defaults, not from the player's progress),
///   and this run's values are kept for the keys they lack.
/// - Single entries of another type (null, bool, array, object, an integer outside the int
///   range) are dropped; the next write leaves them out.
///
/// Values keep their kind: an int is read back only by GetInt, a float only by GetFloat, a
/// string only by GetString; any other getter returns its default.
///
/// The storage is read at construction and then under the lock of each write (getters read
/// memory). Calls are serialised by a mutex (the storage is only ever called under it), so one
/// store may be shared between threads.
class PrefsStore {
public:
    /// Files larger than this are damaged (a store of small values never gets near it).
    static constexpr std::uintmax_t kMaxFileBytes = FileSizeLimits::kPrefs;

    /// Store backed by the file `file` (a FilePrefsStorage). An empty path gives a memory-only
    /// store whose writes report failure. The directory is created at the first write.
    explicit PrefsStore(std::filesystem::path file);
    /// Store backed by `storage`; nullptr gives a memory-only store whose writes report failure.
    explicit PrefsStore(std::unique_ptr<PrefsStorage> storage);
    ~PrefsStore();

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The process-wide store (read once, at first use); never destroyed. It keeps its values
    /// where UseDefault said; without that, in the file the environment setting SP_PREFS_FILE
    /// names, and without either in memory only (writes report failure), so nothing that
    /// forgot to name its app writes into some other app's folder.
    static PrefsStore& Default();
    /// Chooses the storage of Default(): the app calls it at start-up, e.g. with
    /// FilePrefsStorage::ForApp("sortpuzzle"), which names the player's data folder. Returns
    /// false and changes nothing once Default() has been made.
    static bool UseDefault(std::unique_ptr<PrefsStorage> storage);

    /// The file of a file-backed store; empty for any other storage.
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
    /// Deletes every key for which `doomed` returns true, in one write (a reset of several
    /// values is saved whole or not at all). `doomed` must not call back into the store.
    bool DeleteWhere(const std::function<bool(std::string_view key)>& doomed);
    /// Writes the file if an earlier write failed; true when the file matches memory.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    using Doomed = std::function<bool(std::string_view key)>;

    /// What the storage held when last looked at under the lock.
    enum class Seen { Nothing, Values, Damaged, Unreadable };

    bool Put(std::string_view key, Value value);
    void Load();
    Seen ReadSaved(Values& into, std::string& problem, size_t* dropped) const;
    /// Sets damaged contents aside and says so once (`then`: what the store does next).
    bool KeepAside(std::string_view problem, std::string_view then);
    bool WriteLocked(const Doomed* alsoDoomed = nullptr);
    bool Fail(const std::string& error);
    bool Dirty() const { return wipe_ || !changed_.empty(); }

    std::unique_ptr<PrefsStorage> storage_;
    std::filesystem::path path_;
    Values values_;
    /// Keys changed here since the last write that went through: the new value, or none for a
    /// deletion. Only these are written over what another writer saved.
    std::map<std::string, std::optional<Value>, std::less<>> changed_;
    mutable std::mutex mutex_;
    bool wipe_ = false;           // DeleteAll since the last write: it starts from nothing
    bool readSaved_ = false;      // the saved contents were read (or there were none)
    bool failureLogged_ = false;  // quiet repeated failures until a write succeeds
};

}  // namespace eng
