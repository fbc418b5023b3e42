/*
 * Keeps small typed values in memory and writes them through to a storage as one JSON object,
 * merging with whatever other writers saved meanwhile. Construction loads the saved object into
 * values_. Getters then look only at that map, while mutators update it and note the change in
 * changed_ or wipe_. WriteLocked replays those notes over a fresh read, made under the storage's
 * lock, and clears them only once the write has gone through. A failed write therefore stays
 * pending, and the next mutator that gets as far as writing, or Save, tries it again.
 */
#include "platform/storage/PrefsStore.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/FilePrefsStorage.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// JSON text must be UTF-8; the serialiser throws on anything else, so check before storing.
bool IsJsonText(std::string_view s) {
    // The trial dump is the check itself: nlohmann's default error handler throws on invalid
    // UTF-8, such as a lone 0xFF byte, and the result is thrown away. An empty string passes.
    try {
        (void)json(std::string(s)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

}  // namespace

PrefsStore::PrefsStore(fs::path file)
    : PrefsStore(file.empty() ? nullptr : std::make_unique<FilePrefsStorage>(file)) {}

// Load runs without mutex_, which is fine only because no other thread can reach the store before
// its constructor returns.
PrefsStore::PrefsStore(std::unique_ptr<PrefsStorage> storage) : storage_(std::move(storage)) {
    if (auto* file = dynamic_cast<FilePrefsStorage*>(storage_.get())) path_ = file->Path();
    Load();
}

PrefsStore::~PrefsStore() = default;

namespace {

struct DefaultStore {
    std::mutex mutex;
    PrefsStore* store = nullptr;
    std::unique_ptr<PrefsStorage> chosen;
    // Tells a deliberate choice of nullptr (a memory-only store) from no choice at all; chosen is
    // null in both cases.
    bool chose = false;
};

DefaultStore& TheDefault() {
    static DefaultStore* d = new DefaultStore();  // never destroyed, like the store itself
    return *d;
}

}  // namespace

PrefsStore& PrefsStore::Default() {
    DefaultStore& d = TheDefault();
    // Held while the store is constructed, so a second thread's first call waits for the loading
    // to finish and gets the same store.
    std::lock_guard lock(d.mutex);
    if (!d.store) {
        // Never destroyed: code that runs during static destruction may still read prefs.
        // Without a choice of the app: SP_PREFS_FILE, or memory only (an empty app name).
        d.store =
            new PrefsStore(d.chose ? std::move(d.chosen)
                                   : std::unique_ptr<PrefsStorage>(FilePrefsStorage::ForApp("")));
    }
    return *d.store;
}

bool PrefsStore::UseDefault(std::unique_ptr<PrefsStorage> storage) {
    DefaultStore& d = TheDefault();
    std::lock_guard lock(d.mutex);
    // Until the store exists the choice may be replaced, and the last call wins. Afterwards it is
    // refused, because the store has already loaded from its storage.
    if (d.store) return false;
    d.chosen = std::move(storage);
    d.chose = true;
    return true;
}

// Turns the storage's answer into a Seen and fills `into` only for Seen::Values. It takes no lock
// itself: Load first calls it unlocked, and WriteLocked calls it under the storage's lock.
PrefsStore::Seen PrefsStore::ReadSaved(Values& into, std::string& problem, size_t* dropped) const {
    using State = PrefsStorage::Contents::State;
    PrefsStorage::Contents saved = storage_->Read(kMaxFileBytes);
    if (saved.state == State::Missing) return Seen::Nothing;
    problem = saved.problem;
    if (saved.state == State::Unreadable) return Seen::Unreadable;
    if (saved.state == State::TooLarge) return Seen::Damaged;
    if (saved.bytes.size() > kMaxFileBytes) {
        problem = "is " + std::to_string(saved.bytes.size()) + " bytes, more than the " +
                  std::to_string(kMaxFileBytes) + "-byte limit for saved prefs";
        return Seen::Damaged;
    }
    // With exceptions off, broken text gives a discarded value instead of a throw. Empty text is
    // discarded too, so a zero-byte file counts as damaged, not as missing.
    json doc = json::parse(saved.bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded())
        problem = "is not valid JSON";
    else if (!doc.is_object())
        problem = "does not hold an object";
    if (!problem.empty()) return Seen::Damaged;

    for (auto& [key, v] : doc.items()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            // The parser stores non-negative integers as unsigned and negative ones as signed,
            // hence two branches. 3000000000 is above INT_MAX (2147483647 for a 32-bit int), so it
            // falls through to the dropped count.
            if (u <= static_cast<std::uint64_t>(INT_MAX)) {
                into.insert_or_assign(key, static_cast<int>(u));
                continue;
            }
        } else if (v.is_number_integer()) {
            auto i = v.get<std::int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) {
                into.insert_or_assign(key, static_cast<int>(i));
                continue;
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // The range is tested before the cast because a double outside float's range cannot be
            // converted with a defined result: 1e39 is a finite double but exceeds FLT_MAX (about
            // 3.4e38), so it is dropped.
            if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
                into.insert_or_assign(key, static_cast<float>(d));
                continue;
            }
        } else if (v.is_string()) {
            into.insert_or_assign(key, v.get<std::string>());
            continue;
        }
        if (dropped) ++*dropped;
    }
    return Seen::Values;
}

void PrefsStore::Load() {
    // Set first, so that each way out counts as having read the saved contents, except the
    // Unreadable branch, which takes it back.
    readSaved_ = true;
    if (!storage_) return;
    std::string problem;
    size_t dropped = 0;
    Seen seen = ReadSaved(values_, problem, &dropped);
    if (seen == Seen::Damaged) {
        // Read again under the lock before moving anything: another writer may have replaced
        // the damaged contents by good ones meanwhile.
        std::string error;
        auto lock = storage_->LockForUpdate(error);
        if (lock) {
            values_.clear();
            problem.clear();
            seen = ReadSaved(values_, problem, &dropped);
        }
        // Without the lock `seen` still holds the first answer, and nothing may be moved. With it,
        // this is the second answer, which may also have turned into good values or Unreadable and
        // is then handled below.
        if (seen == Seen::Damaged) {
            values_.clear();
            if (!lock) {
                Log::Warning("prefs: " + storage_->Describe() + " " + problem +
                             ", starting from the defaults; it could not be kept aside (" + error +
                             "), so nothing is saved over it");
                failureLogged_ = true;
            } else {
                KeepAside(problem, ", starting from the defaults");
            }
            return;
        }
    }
    if (seen == Seen::Unreadable) {
        readSaved_ = false;
        Log::Warning("prefs: " + storage_->Describe() + " " + problem +
                     ", starting from the defaults; nothing is saved over it until it can be "
                     "read");
        failureLogged_ = true;  // the failed writes that follow say nothing new
        return;
    }
    if (dropped > 0)
        Log::Warning("prefs: " + storage_->Describe() + ": dropped " + std::to_string(dropped) +
                     " entries of an unknown kind");
}

// The caller must hold the storage's lock, or the bytes moved might not be the ones judged
// damaged. False means they are still in place and must not be written over.
bool PrefsStore::KeepAside(std::string_view problem, std::string_view then) {
    std::string error;
    const std::string where = storage_->SetAside(error);
    const std::string what = "prefs: " + storage_->Describe() + " " + std::string(problem);
    if (!where.empty()) {
        Log::Warning(what + ": kept as " + where + std::string(then));
        return true;
    }
    if (!failureLogged_)
        Log::Warning(what + std::string(then) + "; it could not be kept aside (" + error +
                     "), so nothing is saved over it");
    failureLogged_ = true;
    return false;
}

// Returns false so callers can end with it. It leaves changed_ and wipe_ alone, which keeps the
// store dirty for a later retry.
bool PrefsStore::Fail(const std::string& error) {
    if (!failureLogged_) {
        Log::Warning("prefs: could not save " +
                     (storage_ ? storage_->Describe() : std::string("the values")) + ": " + error);
        failureLogged_ = true;
    }
    return false;
}

// The caller holds mutex_. Example: this store loaded stage 3 and sound 1, another process then
// saved sound 0, and SetInt sets stage to 4. changed_ holds only stage, so the merge starts from
// stage 3 and sound 0 and writes stage 4 and sound 0.
bool PrefsStore::WriteLocked(const Doomed* alsoDoomed) {
    if (!storage_) return Fail("no data directory (HOME unset): values are kept in memory only");
    std::string error;
    // Lives until the function returns, so no other writer can save between the read below and the
    // write, which would lose its keys.
    auto lock = storage_->LockForUpdate(error);
    if (!lock) return Fail(error);

    // What is saved now, perhaps by another store or process since this one last looked.
    Values saved;
    std::string problem;
    Seen seen = ReadSaved(saved, problem, nullptr);
    if (seen == Seen::Unreadable)
        return Fail("it " + problem + ", and what cannot be read is not saved over");
    if (seen == Seen::Damaged) {
        if (!KeepAside(problem, ", replaced by this store's values")) return false;
        seen = Seen::Nothing;
    }

    Values merged;
    if (seen == Seen::Values) {
        merged = std::move(saved);
        if (alsoDoomed) {
            for (auto it = merged.begin(); it != merged.end();)
                it = (*alsoDoomed)(it->first) ? merged.erase(it) : std::next(it);
        }
        // Must come before the replay: DeleteAll empties changed_, so whatever is there now was
        // set after the wipe and has to survive it.
        if (wipe_ && readSaved_) merged.clear();
        for (const auto& [key, value] : changed_) {
            // A run that began without the saved values (they could not be read) does not
            // overwrite them: its values only fill the keys the saved ones lack.
            if (!readSaved_ && merged.count(key)) continue;
            if (value)
                merged.insert_or_assign(key, *value);
            else
                merged.erase(key);
        }
    } else {
        merged = values_;  // nothing saved, or damage just kept aside: all this store holds
    }

    json doc = json::object();
    // Each value goes in with its own type, which keeps its kind across a restart: the float 2 is
    // written as 2.0 and parsed as a float again, the int 2 as 2.
    for (const auto& [key, v] : merged)
        std::visit([&doc, &k = key](const auto& x) { doc[k] = x; }, v);
    if (!storage_->Write(doc.dump(1, '\t') + "\n", error)) return Fail(error);

    if (!readSaved_)
        Log::Info("prefs: " + storage_->Describe() +
                  " can be read again; its values are kept, this run's fill the keys it lacked");
    // Memory takes over the merged result only after the write succeeded, so from here on getters
    // also see the keys of other writers.
    values_ = std::move(merged);
    changed_.clear();
    wipe_ = false;
    readSaved_ = true;
    failureLogged_ = false;
    return true;
}

bool PrefsStore::Put(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // An equal value skips the write only when nothing is pending; after a failed write,
        // setting the same value again retries it.
        if (it->second == value && !Dirty()) return true;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    changed_.insert_or_assign(std::string(key), std::move(value));
    return WriteLocked();
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null for another kind, so an int 3 asked for through GetFloat yields the
    // fallback, not 3.0.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // True for a value of whatever kind, even where a given typed getter would return its
    // fallback.
    return values_.find(key) != values_.end();
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    if (!IsJsonText(key)) return false;
    return Put(key, value);
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    // A NaN or infinity would be dumped as null, which the next read drops.
    if (!std::isfinite(value) || !IsJsonText(key)) return false;
    return Put(key, value);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!IsJsonText(key) || !IsJsonText(value)) return false;
    return Put(key, std::string(value));
}

bool PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        // The empty entry records the deletion; without it the next merge would bring the key back
        // from the saved object.
        changed_.insert_or_assign(std::string(key), std::nullopt);
    }
    return Dirty() ? WriteLocked() : true;
}

bool PrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!values_.empty()) {
        values_.clear();
        changed_.clear();
        wipe_ = true;
    }
    return Dirty() ? WriteLocked() : true;
}

bool PrefsStore::DeleteWhere(const Doomed& doomed) {
    std::lock_guard lock(mutex_);
    for (auto it = values_.begin(); it != values_.end();) {
        if (doomed(it->first)) {
            // The key must be recorded before the erase, which destroys the string that it->first
            // refers to.
            changed_.insert_or_assign(it->first, std::nullopt);
            it = values_.erase(it);
        } else {
            ++it;
        }
    }
    // The predicate goes along so that matching keys saved by another writer since the last look
    // are removed in the same write.
    return Dirty() ? WriteLocked(&doomed) : true;
}

bool PrefsStore::Save() {
    std::lock_guard lock(mutex_);
    return Dirty() ? WriteLocked() : true;
}

}  // namespace eng
