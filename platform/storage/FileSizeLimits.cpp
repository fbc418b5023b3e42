/*
 * Gives each asset kind its byte limit and loads files under such a limit. The size the file
 * system reports is tested first, and the bytes really read are tested again, since the two can
 * differ. A refusal gives nullopt and a one-line message in the caller's error string.
 */
#include "platform/storage/FileSizeLimits.h"

#include <fstream>
#include <system_error>

#include "platform/storage/ResourceStore.h"

namespace eng {

std::uintmax_t FileSizeLimits::ForAsset(AssetKind kind) {
    switch (kind) {
        case AssetKind::Scene:
            return kScene;
        case AssetKind::NodeTemplate:
            return kTemplate;
        case AssetKind::Json:
            return kJson;
        case AssetKind::Text:
        case AssetKind::Shader:
            return kText;
        case AssetKind::Sound:
            return kSound;
        case AssetKind::Image:
            return kImage;
        case AssetKind::Font:
            return kFont;
    }
    // Each case above returns, so only a value outside them gets here; it is held to the 1 MiB
    // text limit.
    return kText;
}

std::string FileSizeLimits::Check(std::string_view file, std::uintmax_t bytes, std::uintmax_t limit,
                                  std::string_view what) {
    if (bytes <= limit) return {};
    return std::string(file) + " is " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(limit) + "-byte limit for " + std::string(what);
}

std::optional<std::string> ReadFileWithinLimit(const std::filesystem::path& path,
                                               std::uintmax_t limit, std::string_view what,
                                               std::string_view displayName, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A size that cannot be had is no failure yet: opening the file decides, and the check after
    // the read loop still applies the limit.
    if (!ec) {
        error = FileSizeLimits::Check(displayName, size, limit, what);
        if (!error.empty()) return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string(displayName) + " cannot be read";
        return std::nullopt;
    }
    // Read in pieces up to one byte past the limit: a file that grew since its size was taken
    // (or one whose size the file system does not tell) is refused without being read whole.
    std::string text;
    char buffer[64 * 1024];
    while (in && text.size() <= limit) {
        in.read(buffer, sizeof buffer);
        // The last piece is usually short, for which read sets the fail bit; gcount still tells
        // how many bytes arrived. That is why only bad() counts as a failed read below.
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        error = std::string(displayName) + " cannot be read";
        return std::nullopt;
    }
    if (text.size() > limit) {
        error = std::string(displayName) + " is more than the " + std::to_string(limit) +
                "-byte limit for " + std::string(what);
        return std::nullopt;
    }
    return text;
}

}  // namespace eng
