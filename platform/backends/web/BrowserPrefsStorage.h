#pragma once
// The player's values in the browser: the same atomic file as natively (FilePrefsStorage) on
// an IndexedDB-backed folder (emscripten's IDBFS), copied to IndexedDB after each write.
// page-prefs.js mounts the folder and reads IndexedDB back into it before the game starts,
// so the first read sees what the last visit saved. Where IndexedDB is refused (some private
// windows) the values last as long as the page, and the page's console says so.

#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/FilePrefsStorage.h"

namespace eng::web {

class BrowserPrefsStorage final : public PrefsStorage {
public:
    /// The folder page-prefs.js mounts.
    static constexpr const char* kMount = "/prefs";

    /// The values of the app `appName` (one file under kMount).
    static std::unique_ptr<BrowserPrefsStorage> ForApp(std::string_view appName);

    Contents Read(std::uintmax_t maxBytes) const override { return file_.Read(maxBytes); }
    /// Writes the file atomically, then starts copying the folder to IndexedDB (it lands a
    /// moment later; a failure there is logged by the page, the write still reads back).
    bool Write(const std::string& bytes, std::string& error) override;
    /// One page writes its folder at a time already; the file's lock keeps stores apart.
    std::unique_ptr<Lock> LockForUpdate(std::string& error) override {
        return file_.LockForUpdate(error);
    }
    /// Renames the file as natively, then copies the folder to IndexedDB like a write.
    std::string SetAside(std::string& error) override;
    std::string Describe() const override;

private:
    explicit BrowserPrefsStorage(std::filesystem::path file) : file_(std::move(file)) {}
    FilePrefsStorage file_;
};

}  // namespace eng::web
