// Files larger than their kind's limit are refused before they are read or parsed, with one
// line naming the file, its size and the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/settings/DeploymentSettings.h"
#include "platform/storage/FilePrefsStorage.h"
#include "platform/storage/FileSizeLimits.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/ResourceStore.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

using namespace eng;
namespace fs = std::filesystem;
using testsupport::ScratchDir;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A file of exactly `size` bytes: `head`, then spaces (still the same JSON) or zero bytes.
fs::path MakeFile(const ScratchDir& dir, const std::string& rel, const std::string& head,
                  std::uintmax_t size, bool spaces = true) {
    fs::path p = dir.Path() / rel;
    fs::create_directories(p.parent_path());
    std::string text = head;
    // The size test also guards the subtraction: with unsigned numbers, 0 - 2 would wrap round to
    // a huge count. For "{}" and size 0 nothing is appended, and resize_file then cuts the file to
    // nothing.
    if (spaces && size > head.size()) text.append(size - head.size(), ' ');
    dir.Write(rel, text);
    fs::resize_file(p, size);  // zero bytes up to `size` (sparse), or cuts the spaces
    return p;
}

}  // namespace

TEST(FileSizeLimits, AFileIsReadUpToItsLimitAndRefusedOneBytePast) {
    ScratchDir dir;
    const std::uintmax_t limit = 100 * 1024;  // more than one read piece
    // The explicit type on 0 gives all the list's elements one type, which the loop's initializer
    // list needs. The sizes lie on both sides of the limit, with an empty file at one end.
    for (std::uintmax_t size : {std::uintmax_t{0}, limit - 1, limit, limit + 1, 3 * limit}) {
        fs::path p = MakeFile(dir, "f.json", "{}", size);
        std::string error;
        auto text = ReadFileWithinLimit(p, limit, "test files", "f.json", error);
        if (size <= limit) {
            // An empty file is a successful read of no bytes, so the result must hold a value even
            // when its text is empty.
            ASSERT_TRUE(text) << size << ": " << error;
            EXPECT_EQ(text->size(), size);
        } else {
            EXPECT_FALSE(text) << size;
            EXPECT_EQ(error, "f.json is " + std::to_string(size) +
                                 " bytes, more than the 102400-byte limit for test files");
        }
    }
    std::string error;
    // A missing file gets its own message, so it is not confused with one that is too large.
    EXPECT_FALSE(ReadFileWithinLimit(dir.Path() / "none", 10, "test files", "none", error));
    EXPECT_EQ(error, "none cannot be read");
}

TEST(FileSizeLimits, TheContentStoreRefusesAnOversizedFileOfEveryKind) {
    struct Case {
        AssetKind kind;
        const char* path;
        const char* file;
        const char* head;
    };
    const Case cases[] = {
        {AssetKind::Scene, "scenes/Big", "scenes/Big.json", R"({"nodes": []})"},
        {AssetKind::Json, "params/Big", "params/Big.json", "{}"},
        {AssetKind::Text, "tables/Big", "tables/Big.txt", "a"},
        {AssetKind::Sound, "SE/Big", "SE/Big.wav", "RIFF"},
        {AssetKind::Image, "sprites/Big", "sprites/Big.png", "png"},
    };
    for (const Case& c : cases) {
        // A fresh folder and store for each kind keep files and cached assets of one row out of
        // the next.
        ScratchDir dir;
        ResourceStore store(dir.Path() / "content");
        const std::uintmax_t limit = FileSizeLimits::ForAsset(c.kind);
        std::string rel = std::string("content/") + c.file;
        // Zero bytes after the text would not parse as JSON, so these two kinds are padded with
        // spaces. The others are extended with zero bytes, which need not be written out.
        bool json = c.kind == AssetKind::Scene || c.kind == AssetKind::Json;

        MakeFile(dir, rel, c.head, limit, json);
        std::string why;
        EXPECT_TRUE(store.Load(c.path, c.kind, &why)) << c.file << " at the limit: " << why;

        // The same path was just loaded successfully. Without this the store could answer from its
        // cache and the larger file would not be looked at.
        store.ClearCache();
        MakeFile(dir, rel, c.head, limit + 1, json);
        LogCapture log;
        EXPECT_FALSE(store.Load(c.path, c.kind, &why)) << c.file;
        EXPECT_TRUE(Has(why, rel + " is " + std::to_string(limit + 1) + " bytes")) << why;
        EXPECT_TRUE(Has(why, "more than the " + std::to_string(limit) + "-byte limit")) << why;
        // The reason handed to the caller must also appear in the log in the same words.
        EXPECT_TRUE(log.Contains(why));
    }
}

TEST(FileSizeLimits, AnOversizedPrefsFileReadsEmptyAndIsReplacedAtTheNextWrite) {
    ScratchDir dir;
    // One byte past the limit of 4194304. The key is really in the file, so finding it absent
    // below shows that the content was not used.
    fs::path file = MakeFile(dir, "prefs.json", R"({"Ingame": 4})", FileSizeLimits::kPrefs + 1);
    LogCapture log;
    {
        PrefsStore prefs(file);
        EXPECT_FALSE(prefs.HasKey("Ingame"));
        // Being refused on reading must not block writing, or an oversized file would stop prefs
        // from being saved for good.
        EXPECT_TRUE(prefs.SetInt("Ingame", 5));
    }
    EXPECT_TRUE(
        log.Contains(file.string() + " is 4194305 bytes, more than the 4194304-byte limit"));
    // The new file holds one short entry, so a size under 100 bytes shows that the old padding is
    // gone.
    EXPECT_LT(fs::file_size(file), 100u);
    // A new store has to read from disk, so the 5 cannot come from the memory of the first one.
    EXPECT_EQ(PrefsStore(file).GetInt("Ingame"), 5);
}

TEST(FileSizeLimits, AnOversizedSettingsFileCountsAsNoFile) {
    ScratchDir dir;
    fs::path file =
        MakeFile(dir, "deploy.json", R"({"FUZZ_NAME": "x"})", FileSizeLimits::kSettings + 1);
    testsupport::ScopedEnv env("SP_SETTINGS_FILE", file.c_str());
    Log::SetEnabled(true);
    // Drops settings read by earlier tests, so that the lookup below goes to this file.
    DeploymentSettings::Reload();
    LogCapture log;
    EXPECT_EQ(DeploymentSettings::Get("FUZZ_NAME"), "");
#ifndef NDEBUG
    // The lambda gathers the whole log for the failure message and runs only if the check fails.
    EXPECT_TRUE(log.Contains("more than the 1048576-byte limit for settings files")) << [&] {
        std::string all;
        for (const auto& e : log.Entries()) all += e.text + "\n";
        return all;
    }();
#endif
    // Keeps what was read from this test's settings file from being carried into later tests.
    DeploymentSettings::Reload();
}
