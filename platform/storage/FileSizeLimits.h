#pragma once
// The largest file of each kind the game reads: anything bigger is refused before it is read
// or parsed, with one line naming the file, its size and the limit. Every such limit lives
// here (docs/file-limits.md says why each is what it is).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class AssetKind;

struct FileSizeLimits {
    static constexpr std::uintmax_t kKiB = 1024, kMiB = 1024 * kKiB;

    // Shipped content (content/), by asset kind.
    static constexpr std::uintmax_t kScene = 8 * kMiB;     ///< content/scenes/*.json
    static constexpr std::uintmax_t kTemplate = 1 * kMiB;  ///< node templates
    static constexpr std::uintmax_t kJson = 1 * kMiB;      ///< other JSON (params, settings, ramp)
    static constexpr std::uintmax_t kText = 1 * kMiB;      ///< text, tables, shader source
    static constexpr std::uintmax_t kSound = 64 * kMiB;    ///< WAV files (music included)
    static constexpr std::uintmax_t kImage = 16 * kMiB;    ///< PNG files
    static constexpr std::uintmax_t kFont = 16 * kMiB;     ///< TTF files

    // Files and values from outside the shipped content.
    static constexpr std::uintmax_t kPrefs = 4 * kMiB;        ///< the player's saved values
    static constexpr std::uintmax_t kSettings = 1 * kMiB;     ///< SP_SETTINGS_FILE
    static constexpr std::uintmax_t kInputScript = 8 * kMiB;  ///< the harness's --input file
    static constexpr std::uintmax_t kDeal = 64 * kKiB;        ///< the harness's --deal value

    /// The limit of a content file of `kind`.
    static std::uintmax_t ForAsset(AssetKind kind);

    /// Empty when `bytes` is within `limit`; else one line: "FILE is N bytes, more than the
    /// L-byte limit for WHAT" (`what`: "scene files", "the --deal value"...).
    static std::string Check(std::string_view file, std::uintmax_t bytes, std::uintmax_t limit,
                             std::string_view what);
};

/// Reads the whole file at `path` when it holds at most `limit` bytes. Otherwise, or when it
/// cannot be read, returns nullopt and sets `error` to one line naming `displayName` (and,
/// for a file too large, its size and the limit). A file that grows past the limit while
/// being read is refused too: never more than `limit` + 1 bytes are read.
std::optional<std::string> ReadFileWithinLimit(const std::filesystem::path& path,
                                               std::uintmax_t limit, std::string_view what,
                                               std::string_view displayName, std::string& error);

}  // namespace eng
