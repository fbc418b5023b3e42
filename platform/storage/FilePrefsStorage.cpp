#include "platform/storage/FilePrefsStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// One folder name of our own: no separators, nothing that climbs out of the data directory.
bool IsPlainFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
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

std::string TooLargeText(std::uintmax_t size, std::uintmax_t maxBytes) {
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           "-byte limit for saved prefs";
}

constexpr std::string_view kTempInfix = ".tmp";
constexpr size_t kTempRandomChars = 6;  // mkstemp's XXXXXX

// Removes temp files of writes that never finished (the writer was killed or lost power
// between creating its temp file and renaming it). A writer holds an exclusive lock on its
// temp file for as long as it exists, and the system drops the lock when the writer dies:
// a temp file whose lock we get belongs to nobody.
void RemoveAbandonedTempFiles(const fs::path& target) {
    const std::string prefix = target.filename().string() + std::string(kTempInfix);
    std::error_code ec;
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTempRandomChars || name.rfind(prefix, 0) != 0) continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
        ::close(fd);
    }
}

}  // namespace

fs::path FilePrefsStorage::DefaultPath(std::string_view appName) {
    std::string setting = EnvOrEmpty("SP_PREFS_FILE");
    if (!setting.empty()) return fs::path(setting);
    if (!IsPlainFolderName(appName)) return {};
    const fs::path tail = fs::path(appName) / "prefs.json";
    // Relative XDG paths are invalid by the desktop conventions and ignored.
    fs::path xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) return xdg / tail;
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return fs::path(home) / ".local" / "share" / tail;
    return {};
}

std::unique_ptr<FilePrefsStorage> FilePrefsStorage::ForApp(std::string_view appName) {
    fs::path path = DefaultPath(appName);
    if (path.empty()) return nullptr;
    return std::make_unique<FilePrefsStorage>(std::move(path));
}

PrefsStorage::Contents FilePrefsStorage::Read(std::uintmax_t maxBytes) const {
    Contents out;
    // O_NONBLOCK: a FIFO in the file's place must not hold the game at start-up.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return out;  // first run: nothing saved yet
        out.state = Contents::State::Unreadable;
        out.problem = "cannot be read (" + std::string(std::strerror(errno)) + ")";
        return out;
    }
    out.state = Contents::State::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.problem = "cannot be read (" + std::string(std::strerror(errno)) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        out.problem = "cannot be read (not a regular file)";
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        out.state = Contents::State::TooLarge;
        out.problem = TooLargeText(static_cast<std::uintmax_t>(st.st_size), maxBytes);
    } else {
        // Up to one byte past the limit: a file that grew since fstat is refused unread.
        std::string text;
        char buffer[16 * 1024];
        while (text.size() <= maxBytes) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.problem = "cannot be read (" + std::string(std::strerror(errno)) + ")";
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        if (out.problem.empty() && text.size() > maxBytes) {
            out.state = Contents::State::TooLarge;
            out.problem = TooLargeText(text.size(), maxBytes);
        } else if (out.problem.empty()) {
            out.state = Contents::State::Read;
            out.bytes = std::move(text);
        }
    }
    ::close(fd);
    return out;
}

namespace {

class FileLock final : public PrefsStorage::Lock {
public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override { ::close(fd_); }  // closing drops the flock

private:
    int fd_;
};

bool MakeDirectory(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir)) {
        error = "cannot create directory " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

fs::path DirectoryOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

}  // namespace

std::unique_ptr<PrefsStorage::Lock> FilePrefsStorage::LockForUpdate(std::string& error) {
    if (!MakeDirectory(DirectoryOf(path_), error)) return nullptr;
    const std::string lockPath = path_.string() + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = ErrnoText(("cannot open the lock file " + lockPath).c_str());
        return nullptr;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error = ErrnoText(("cannot lock " + lockPath).c_str());
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileLock>(fd);
}

std::string FilePrefsStorage::SetAside(std::string& error) {
    char stamp[32] = "unknown-time";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (::gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path_.string() + ".broken-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n) {
        if (n > 1000) {
            error = "too many damaged copies named " + base + "-N";
            return {};
        }
        name = base + "-" + std::to_string(n);
    }
    if (std::rename(path_.c_str(), name.c_str()) != 0) {
        error = ErrnoText("rename failed");
        return {};
    }
    SyncDirectory(DirectoryOf(path_));
    return name;
}

// Writes to a temp file beside the target, then renames it over. On failure returns false
// with `error` set and leaves no temp file behind.
bool FilePrefsStorage::Write(const std::string& data, std::string& error) {
    const fs::path dir = DirectoryOf(path_);
    if (!MakeDirectory(dir, error)) return false;
    // Same directory as the target, so the rename never crosses file systems.
    if (!sweptTempFiles_) {
        RemoveAbandonedTempFiles(path_);
        sweptTempFiles_ = true;
    }
    std::string tmp = path_.string() + std::string(kTempInfix) + "XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = ErrnoText("cannot create temp file");
        return false;
    }
    // Marks the temp file as being written until it is renamed or removed (see above).
    (void)::flock(fd, LOCK_EX);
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
    if (ok && std::rename(tmp.c_str(), path_.c_str()) != 0) {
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

}  // namespace eng
