#include "platform/storage/PrefsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// JSON text must be UTF-8; the serialiser throws on anything else, so check before storing.
bool IsJsonText(std::string_view s) {
    try {
        (void)json(std::string(s)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a power cut; failure here leaves a valid file either way.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Writes `data` to `target` atomically. On failure returns false with `error` set and leaves
// no temp file behind.
bool AtomicWrite(const fs::path& target, const std::string& data, std::string& error) {
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir)) {
        error = "cannot create directory " + dir.string() + ": " + ec.message();
        return false;
    }
    // Same directory as the target, so the rename never crosses file systems.
    std::string tmp = target.string() + ".tmpXXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = ErrnoText("cannot create temp file");
        return false;
    }
    bool ok = WriteAll(fd, data);
    if (!ok) error = ErrnoText("write failed");
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = ErrnoText("fsync failed");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText("close failed");
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = ErrnoText("rename failed");
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

}  // namespace

PrefsStore::PrefsStore(fs::path file) : path_(std::move(file)) {
    Load();
}

PrefsStore::PrefsStore() : PrefsStore(DefaultPath()) {}

PrefsStore& PrefsStore::Default() {
    // Never destroyed: code that runs during static destruction may still read prefs.
    static PrefsStore* store = new PrefsStore();
    return *store;
}

fs::path PrefsStore::DefaultPath() {
    std::string setting = EnvOrEmpty("SP_PREFS_FILE");
    if (!setting.empty()) return fs::path(setting);
    const fs::path tail = fs::path("sortpuzzle") / "prefs.json";
    // Relative XDG paths are invalid by the desktop conventions and ignored.
    fs::path xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) return xdg / tail;
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return fs::path(home) / ".local" / "share" / tail;
    return {};
}

void PrefsStore::Load() {
    if (path_.empty()) return;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;  // first run: nothing saved yet
    auto unreadable = [this](std::string_view why) {
        Log::Warning("prefs: " + path_.string() + " " + std::string(why) + ", starting empty");
    };
    auto size = fs::file_size(path_, ec);
    if (ec) return unreadable("cannot be read (" + ec.message() + ")");
    if (size > kMaxFileBytes) return unreadable("is too large");
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return unreadable("cannot be read");
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return unreadable("is not valid JSON");
    if (!doc.is_object()) return unreadable("does not hold an object");

    size_t dropped = 0;
    for (auto& [key, v] : doc.items()) {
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
        Log::Warning("prefs: " + path_.string() + ": dropped " + std::to_string(dropped) +
                     " entries of an unknown kind");
}

bool PrefsStore::WriteLocked() {
    std::string error;
    bool ok = false;
    if (path_.empty()) {
        error = "no data directory (HOME unset): values are kept in memory only";
    } else {
        json doc = json::object();
        for (const auto& [key, v] : values_)
            std::visit([&doc, &k = key](const auto& x) { doc[k] = x; }, v);
        ok = AtomicWrite(path_, doc.dump(1, '\t') + "\n", error);
    }
    if (ok) {
        dirty_ = false;
        failureLogged_ = false;
        return true;
    }
    if (!failureLogged_) {
        Log::Warning("prefs: could not save " + path_.string() + ": " + error);
        failureLogged_ = true;
    }
    return false;
}

bool PrefsStore::Put(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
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

bool PrefsStore::Save() {
    std::lock_guard lock(mutex_);
    return dirty_ ? WriteLocked() : true;
}

}  // namespace eng
