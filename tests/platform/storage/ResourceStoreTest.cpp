/*
 * Checks a store that turns an extensionless path plus an asset kind into a loaded asset, reading
 * from a small content folder on disk. The fixture writes that folder afresh before each of its
 * tests, and a test then builds its own store on it, sometimes rewriting files to tell cached
 * results from fresh ones. Lookups cover kind matching, quiet misses versus logged failures,
 * refused paths, caching and folder listing. Asynchronous loads are driven frame by frame through
 * a headless driver, and the last test uses the process-wide default store instead of the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/storage/ResourceStore.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

/// A content folder written for one test and removed after it.
class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder name, so two different tests never write
        // into the same place.
        base_ = fs::path(::testing::TempDir()) /
                ("sp_res_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left; a folder that does not exist
        // is no error here.
        fs::remove_all(base_);
        // The root sits one level below base_, so a test can put a file beside the content folder
        // and TearDown still removes it.
        root_ = base_ / "content";
        Write("texts/hello.txt", "hello");
        Write("texts/table.csv", "a,b");
        Write("data/config.json", R"({"lives": 3})");
        // The stray word stands on the third line of the text, which is the line number the
        // warning is expected to name.
        Write("data/broken.json", "{\n  \"lives\": 3,\n  oops\n}");
        // The explicit length keeps the four NUL bytes: 4 + 4 + 4 = 12. Built from the bare
        // literal, the string would stop after "RIFF".
        Write("SE/click.wav", std::string("RIFF\0\0\0\0WAVE", 12));
        // Written before a.png, so that creation order differs from the name order LoadAll must
        // return.
        Write("Sprites/b.png", "png-b");
        Write("Sprites/a.png", "png-a");
        Write("Sprites/notes.txt", "not an image");
        Write("fonts/main.ttf", "ttf");
        Write("shaders/basic.glsl", "void main() {}");
        Write("scenes/Level.json", R"({"nodes": []})");
        Write("scenes/NotAScene.json", R"({"root": {}})");
        Write("templates/Jar.json", R"({"root": {"name": "Jar"}})");
    }
    void TearDown() override { fs::remove_all(base_); }
    // Takes a path relative to root_, creates missing parent folders and replaces an existing
    // file. The temporary stream closes at the end of its statement, so the text can be read as
    // soon as this returns.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    fs::path base_, root_;
};

TEST_F(ResourceStoreTest, EachKindLoadsItsOwnFilesOnly) {
    ResourceStore store(root_);
    struct Case {
        const char* path;
        AssetKind kind;
        bool found;
    };
    const Case cases[] = {
        {"texts/hello", AssetKind::Text, true},
        {"texts/table", AssetKind::Text, true},
        {"data/config", AssetKind::Json, true},
        {"SE/click", AssetKind::Sound, true},
        {"Sprites/a", AssetKind::Image, true},
        {"fonts/main", AssetKind::Font, true},
        {"shaders/basic", AssetKind::Shader, true},
        {"scenes/Level", AssetKind::Scene, true},
        {"scenes/Level", AssetKind::Json, true},  // a scene file is JSON too
        // another kind at the path: none
        {"data/config", AssetKind::Sound, false},
        {"SE/click", AssetKind::Json, false},
        {"texts/hello", AssetKind::Image, false},
        {"shaders/basic", AssetKind::Text, false},
        {"data/config", AssetKind::Scene, false},  // scenes live under scenes/
        {"scenes/Level", AssetKind::NodeTemplate, false},
        {"scenes/NotAScene", AssetKind::Scene, false},  // JSON, but no "nodes"
        // nothing there
        {"SE/missing", AssetKind::Sound, false},
        {"nowhere/at/all", AssetKind::Text, false},
        {"Sprites", AssetKind::Image, false},  // a folder is no asset
    };
    // One store serves all cases, so scenes/Level is asked for as a scene and then as JSON; the
    // Kind check fails if the first result answers for the second.
    for (const auto& c : cases) {
        auto a = store.Load(c.path, c.kind);
        EXPECT_EQ(a != nullptr, c.found) << c.path << " as " << AssetKindName(c.kind);
        if (a) {
            EXPECT_EQ(a->Path(), c.path);
            EXPECT_EQ(a->Kind(), c.kind);
        }
    }
    EXPECT_EQ(store.Load<TextAsset>("texts/hello", AssetKind::Text)->Text(), "hello");
    EXPECT_EQ(store.Load<JsonAsset>("data/config", AssetKind::Json)->Document()["lives"], 3);
    auto wav = store.Load<BinaryAsset>("SE/click", AssetKind::Sound);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Bytes().size(), 12u);  // raw bytes, embedded NULs included
    EXPECT_EQ(wav->DisplayName(), "content/SE/click.wav");
}

TEST_F(ResourceStoreTest, MissingAssetsAreQuietBrokenFilesWarnWithFileAndLine) {
    ResourceStore store(root_);
    LogCapture log;
    EXPECT_EQ(store.Load("SE/missing", AssetKind::Sound), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    std::string why;
    EXPECT_EQ(store.Load("data/broken", AssetKind::Json, &why), nullptr);
    EXPECT_NE(why.find("content/data/broken.json:3: broken JSON"), std::string::npos) << why;
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);

    // A number no number type holds is broken JSON too, not an exception out of the store.
    for (const char* number : {"1e400", "-1E999", "888888800135E3234795479571568"}) {
        Write("data/huge.json", std::string("{\"speed\": ") + number + "}");
        // The same path is reused for each number, so the cache is emptied to make every round
        // read the newly written file.
        store.ClearCache();
        EXPECT_EQ(store.Load("data/huge", AssetKind::Json, &why), nullptr) << number;
        // Unlike the syntax error above, an overflow is reported with the file name but no line
        // number.
        EXPECT_NE(why.find("content/data/huge.json: broken JSON: number overflow"),
                  std::string::npos)
            << why;
    }
}

TEST_F(ResourceStoreTest, RefusesPathsThatCouldLeaveTheContentFolder) {
    Write("a/b.txt", "inside");
    ResourceStore store(root_ / "a");  // "../a/b" would reach a real file from here
    // The last entry is built with its length to keep the NUL inside; cut at the NUL it would be
    // "b", a valid path to a file that exists.
    const std::string refused[] = {
        "../a/b", "/etc/passwd", "a/../b", "a//b", "a\\b",
        "",       "a/",          "./b",    "C:b",  std::string("b\0x", 3)};
    for (const auto& p : refused) {
        LogCapture log;
        EXPECT_FALSE(ResourceStore::IsValidPath(p)) << p;
        EXPECT_EQ(store.Load(p, AssetKind::Text), nullptr) << p;
        // A refused path logs one entry, whereas a well-formed path with nothing behind it logs
        // none.
        EXPECT_EQ(log.Entries().size(), 1u) << p;
    }
    EXPECT_TRUE(store.Load("b", AssetKind::Text));
}

TEST_F(ResourceStoreTest, RefusesALinkThatLeadsOutOfTheRoot) {
    Write("../secret.txt", "outside");
    std::error_code ec;
    // The link's own name is a valid path and its target exists, so only following the link shows
    // that it leaves the root.
    fs::create_symlink(root_.parent_path() / "secret.txt", root_ / "leak.txt", ec);
    if (ec) GTEST_SKIP() << "no symlinks here: " << ec.message();
    ResourceStore store(root_);
    LogCapture log;
    EXPECT_EQ(store.Load("leak", AssetKind::Text), nullptr);
    EXPECT_TRUE(log.Contains("outside the content folder"));
}

TEST_F(ResourceStoreTest, CachesPerPathAndKindUntilCleared) {
    ResourceStore store(root_);
    auto first = store.Load("data/config", AssetKind::Json);
    ASSERT_TRUE(first);
    Write("data/config.json", R"({"lives": 9})");
    EXPECT_EQ(store.Load("data/config", AssetKind::Json), first);
    ResourceStore copy = store;  // copies share one store
    EXPECT_EQ(copy.Load("data/config", AssetKind::Json), first);
    store.ClearCache();
    auto fresh = store.Load<JsonAsset>("data/config", AssetKind::Json);
    ASSERT_TRUE(fresh);
    // The old asset is still held by first, so the new one cannot reuse its address and the
    // pointer comparison is meaningful.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->Document()["lives"], 9);
}

TEST_F(ResourceStoreTest, LoadAllListsOneFolderOfAKindInNameOrder) {
    ResourceStore store(root_);
    auto sprites = store.LoadAll("Sprites", AssetKind::Image);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->Path(), "Sprites/a");
    EXPECT_EQ(sprites[1]->Path(), "Sprites/b");
    // A folder without images and a folder that does not exist both give an empty list.
    EXPECT_TRUE(store.LoadAll("texts", AssetKind::Image).empty());
    EXPECT_TRUE(store.LoadAll("no/such/folder", AssetKind::Image).empty());
}

TEST_F(ResourceStoreTest, AsyncLoadCompletesOnALaterFrameNeverTheSameOne) {
    ResourceStore store(root_);
    World world;
    headless::HeadlessDriver driver(world);

    // Asked between frames: done during the next one.
    int calls = 0;
    auto before = store.LoadAsync("SE/click", AssetKind::Sound, world);
    // The callback can be attached after the request is returned because completion waits for a
    // later frame.
    before->completed = [&](const std::shared_ptr<Asset>& a) {
        ++calls;
        EXPECT_EQ(a, store.Load("SE/click", AssetKind::Sound));
    };
    EXPECT_FALSE(before->isDone);
    EXPECT_EQ(before->asset, nullptr);

    // Asked during a frame, before the hook that completes loads: not in that frame.
    std::shared_ptr<ResourceRequest> during, missing;
    int asker =
        world.AddFrameHook(FramePhase::AfterUpdate, frame_order::ResourceLoads.order - 1, [&] {
            // The hook runs in every frame; without this check the second step would replace both
            // requests with new, unfinished ones.
            if (!during) {
                during = store.LoadAsync("texts/hello", AssetKind::Text);
                missing = store.LoadAsync("texts/absent", AssetKind::Text);
            }
        });
    driver.Step();
    EXPECT_TRUE(before->isDone);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(during);
    EXPECT_FALSE(during->isDone);
    EXPECT_FALSE(missing->isDone);

    driver.Step();
    world.RemoveFrameHook(asker);
    EXPECT_TRUE(during->isDone);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(during->asset)->Text(), "hello");
    // A load that finds nothing still finishes, so isDone alone does not mean there is an asset.
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->asset, nullptr);

    driver.Step();
    EXPECT_EQ(calls, 1);  // the callback runs once
}

TEST(ResourceStoreDefault, ReadsTheContentFolderFromTheSetting) {
    const char* env = std::getenv("SP_CONTENT_DIR");
    if (!env) GTEST_SKIP() << "run through ctest, which sets SP_CONTENT_DIR";
    EXPECT_EQ(ResourceStore::Default().Root(), fs::path(env));
    EXPECT_TRUE(ResourceStore::Default().Load("scenes/Sample", AssetKind::Scene));
}

}  // namespace
