#pragma once
// The native home of the player's values: one file, replaced atomically on every write.

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/storage/PrefsStorage.h"

namespace eng {

/// A write goes to a temp file in the same directory, is flushed and fsynced, then renamed
/// over the old file (and the directory fsynced), so the file is always either the old or the
/// new contents; a failed write leaves no temp file behind. The directory is created at the
/// first write. A temp file left by a write that was killed midway (no living writer holds its
/// lock) is removed at the first write of the next storage on that file, so they never pile up.
///
/// Writers of one file (stores in this process or in others) take turns through an exclusive
/// lock on NAME.lock beside it (flock: the system drops it when a holder dies, so a killed
/// writer never leaves it taken). The lock file stays; it holds nothing.
///
/// A read that fails (no permission, an I/O error, a FIFO or directory in the file's place)
/// is Unreadable; only a file larger than asked for is TooLarge. A missing file, or a missing
/// directory on the way to it, is Missing.
class FilePrefsStorage final : public PrefsStorage {
public:
    explicit FilePrefsStorage(std::filesystem::path file) : path_(std::move(file)) {}

    /// Where the values of the app `appName` live: the environment setting SP_PREFS_FILE
    /// when set and not empty, else $XDG_DATA_HOME/APPNAME/prefs.json (when XDG_DATA_HOME is
    /// absolute), else $HOME/.local/share/APPNAME/prefs.json; empty when none of these is set
    /// (or, without SP_PREFS_FILE, when `appName` is empty).
    static std::filesystem::path DefaultPath(std::string_view appName);
    /// A storage at DefaultPath(appName), or nullptr when there is no such place.
    static std::unique_ptr<FilePrefsStorage> ForApp(std::string_view appName);

    const std::filesystem::path& Path() const { return path_; }

    Contents Read(std::uintmax_t maxBytes) const override;
    bool Write(const std::string& bytes, std::string& error) override;
    /// Creates the directory if needed, then waits for the lock on NAME.lock.
    std::unique_ptr<Lock> LockForUpdate(std::string& error) override;
    /// Renames the file to NAME.broken-YYYYMMDD-HHMMSS (UTC), with -2, -3 ... added when such a
    /// file is there already. Call it under LockForUpdate, so no other writer picks the name.
    std::string SetAside(std::string& error) override;
    std::string Describe() const override { return path_.string(); }

private:
    std::filesystem::path path_;
    bool sweptTempFiles_ = false;
};

}  // namespace eng
