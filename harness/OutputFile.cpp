/*
 * Writes a buffer to a path so that a regular file is replaced in one step. The data goes to a
 * temporary file, which is renamed over the target only after every write and the close have
 * succeeded. Targets that exist but are not regular files are opened and written directly.
 */
#include "harness/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

/// Writes all of `data` to `fd` and closes it; false with errno set on the first failure.
bool WriteAllAndClose(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands in; the code is saved because close
            // may change errno.
            const int saved = n < 0 ? errno : EIO;
            ::close(fd);
            errno = saved;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    // Some write errors surface only at close, so its result counts too.
    return ::close(fd) == 0;
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::string_view data, std::string& error) {
    auto fail = [&](int code) {
        error = "cannot write " + path + ": " + std::strerror(code);
        return false;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return fail(errno);
        return WriteAllAndClose(fd, data) || fail(errno);
    }
    // A link is followed: the file it names is replaced, the link stays.
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        target = fs::weakly_canonical(path, ec);
        if (ec) return fail(ec.value());
    }
    // Being in the target's own directory keeps the rename within one file system; the process id
    // keeps parallel runs apart.
    const std::string temp = target.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno);
    if (!WriteAllAndClose(fd, data) || std::rename(temp.c_str(), target.c_str()) != 0) {
        // Read before unlink, which may overwrite errno.
        const int code = errno;
        ::unlink(temp.c_str());
        return fail(code);
    }
    return true;
}
