/*
 * Keeps small typed values in a map in memory and mirrors them as one JSON object in a storage.
 * The constructor loads the map once; after that getters answer from memory, while a change marks
 * the map dirty and rewrites the whole object under the same lock. The dirty flag falls only after
 * a successful write, so the next accepted change or save retries a failed one. The storage of the
 * process-wide store must be chosen before its first use.
 */
#include "platform/storage/PrefsStore.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/FilePrefsStorage.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// JSON text must be UTF-8; the serialiser throws on anything else, so check before storing.
bool IsJsonText(std::string_view s) {
    // One bad string in the map would make later writes throw, since the whole map is dumped each
    // time. Building the json value checks nothing; dump does, so a lone byte 0xFF gives false
    // here.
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

// A null storage is allowed: the cast then gives null, the path stays empty and Load returns at
// once.
PrefsStore::PrefsStore(std::unique_ptr<PrefsStorage> storage) : storage_(std::move(storage)) {
    if (auto* file = dynamic_cast<FilePrefsStorage*>(storage_.get())) path_ = file->Path();
    Load();
}

PrefsStore::~PrefsStore() = default;

namespace {

// chose is kept apart from chosen because a null storage is a valid choice: it means memory only,
// not that nobody chose.
struct DefaultStore {
    std::mutex mutex;
    PrefsStore* store = nullptr;
    std::unique_ptr<PrefsStorage> chosen;
    bool chose = false;
};

DefaultStore& TheDefault() {
    static DefaultStore* d = new DefaultStore();  // never destroyed, like the store itself
    return *d;
}

}  // namespace

PrefsStore& PrefsStore::Default() {
    DefaultStore& d = TheDefault();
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
    if (d.store) return false;
    d.chosen = std::move(storage);
    d.chose = true;
    return true;
}

// Runs without the lock, as only the constructor calls it. A failed load leaves dirty_ false, so
// the unusable bytes stay in the storage until a change causes a write.
void PrefsStore::Load() {
    if (!storage_) return;
    auto unreadable = [this](std::string_view why) {
        Log::Warning("prefs: " + storage_->Describe() + " " + std::string(why) +
                     ", starting empty");
    };
    PrefsStorage::Contents saved = storage_->Read(kMaxFileBytes);
    if (saved.state == PrefsStorage::Contents::State::Missing) return;  // first run
    if (saved.state == PrefsStorage::Contents::State::Unreadable) return unreadable(saved.problem);
    if (saved.bytes.size() > kMaxFileBytes)
        return unreadable("is " + std::to_string(saved.bytes.size()) + " bytes, more than the " +
                          std::to_string(kMaxFileBytes) + "-byte limit for saved prefs");
    json doc = json::parse(saved.bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return unreadable("is not valid JSON");
    if (!doc.is_object()) return unreadable("does not hold an object");

    size_t dropped = 0;
    for (auto& [key, v] : doc.items()) {
        // Order matters: is_number_integer is also true for unsigned numbers, which the parser
        // makes of non-negative integers. So 3000000000 is compared as unsigned with 2147483647
        // and dropped, while -5 takes the signed branch.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT_MAX)) {
                values_.emplace(key, static_cast<int>(u));
                continue;
            }
        } else if (v.is_number_integer()) {
            auto i = v.get<std::int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) {
                values_.emplace(key, static_cast<int>(i));
                continue;
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
                values_.emplace(key, static_cast<float>(d));
                continue;
            }
        } else if (v.is_string()) {
            values_.emplace(key, v.get<std::string>());
            continue;
        }
        ++dropped;
    }
    if (dropped > 0)
        Log::Warning("prefs: " + storage_->Describe() + ": dropped " + std::to_string(dropped) +
                     " entries of an unknown kind");
}

// The caller must hold mutex_ and have set dirty_; on failure the flag is left set, which is what
// makes a later call try again.
bool PrefsStore::WriteLocked() {
    std::string error;
    bool ok = false;
    // Without a storage no write succeeds, so dirty_ stays set after the first change and later
    // changes report failure too.
    if (!storage_) {
        error = "no data directory (HOME unset): values are kept in memory only";
    } else {
        json doc = json::object();
        // Each value goes in under its own type, so its kind survives a reload: int 3 is written
        // as 3 and float 3 as 3.0. A float widens to double and narrows back to the same value.
        for (const auto& [key, v] : values_)
            std::visit([&doc, &k = key](const auto& x) { doc[k] = x; }, v);
        ok = storage_->Write(doc.dump(1, '\t') + "\n", error);
    }
    if (ok) {
        dirty_ = false;
        failureLogged_ = false;
        return true;
    }
    if (!failureLogged_) {
        Log::Warning("prefs: could not save " +
                     (storage_ ? storage_->Describe() : std::string("the values")) + ": " + error);
        failureLogged_ = true;
    }
    return false;
}

bool PrefsStore::Put(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // An equal value skips the write only when nothing is pending; after a failed write it
        // falls through and retries. Variants of different kinds are unequal, so float 1 over int
        // 1 is a real change.
        if (it->second == value && !dirty_) return true;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
    return WriteLocked();
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null for another kind, so nothing is converted: a key saved as int 5 yields the
    // fallback in GetFloat.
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
    return values_.find(key) != values_.end();
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    if (!IsJsonText(key)) return false;
    return Put(key, value);
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    // The library writes NaN and infinities as null, which Load would drop, so the key would be
    // lost at the next start.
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
        dirty_ = true;
    }
    return dirty_ ? WriteLocked() : true;
}

bool PrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
    return dirty_ ? WriteLocked() : true;
}

bool PrefsStore::DeleteWhere(const std::function<bool(std::string_view key)>& doomed) {
    std::lock_guard lock(mutex_);
    for (auto it = values_.begin(); it != values_.end();) {
        if (doomed(it->first)) {
            it = values_.erase(it);
            // Set at each removal, not after the loop, so keys already erased stay marked for
            // writing if doomed throws.
            dirty_ = true;
        } else {
            ++it;
        }
    }
    return dirty_ ? WriteLocked() : true;
}

bool PrefsStore::Save() {
    std::lock_guard lock(mutex_);
    return dirty_ ? WriteLocked() : true;
}

}  // namespace eng
