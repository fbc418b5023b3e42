/*
 * Loads small files from a temporary folder through ZKResourceCommon and ZKResource and checks
 * which asset comes back and how often the source was asked. Both go through the current
 * ZKAssetSource, which the fixture replaces with one that counts and then forwards to a real
 * store. That source is process-wide, so it is installed before each test and removed after it.
 * Tests that count set the counters to zero just before the call they measure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/ZKResource.h"
#include "framework/ZKResourceCommon.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/serialize/SceneFiles.h"
#include "tests/platform/audio/WavBytes.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

/// A store source that counts how often it is asked, and can refuse to answer list asks.
class CountingSource : public ZKAssetSource {
public:
    explicit CountingSource(ResourceStore store) : inner_(std::move(store)) {}
    std::shared_ptr<Asset> Load(const std::string& path, AssetKind kind) override {
        // Counted before forwarding, so asks that find nothing or are refused count too. Single
        // and async loads share this counter; list asks have their own.
        ++asks;
        return inner_.Load(path, kind);
    }
    std::optional<std::vector<std::shared_ptr<Asset>>> LoadAll(const std::string& path,
                                                               AssetKind kind) override {
        ++listAsks;
        // No value means that the source gave no answer, which callers treat differently from an
        // empty list.
        if (!answerLists) return std::nullopt;
        return inner_.LoadAll(path, kind);
    }
    std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path, AssetKind kind) override {
        ++asks;
        return inner_.LoadAsync(path, kind);
    }
    int asks = 0;
    int listAsks = 0;
    bool answerLists = true;

private:
    ZKStoreAssetSource inner_;
};

class ZKResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier run that ended early may have left under the same folder name.
        fs::remove_all(root_);
        wavtest::Wav wav;
        // Four samples, which the clip must later report as four frames.
        wav.data = wavtest::Pcm16({1, 2, 3, 4});
        auto bytes = wav.Bytes();
        Write("SE/click.wav", std::string(bytes.begin(), bytes.end()));
        Write("texts/hello.txt", "hello");
        Write("Materials/glass.json", R"({"color": [1, 1, 1, 0.3]})");
        Write("Prefabs/Box.json", R"({"root": {"name": "Box"}})");
        // Written in the order b, a so that the sorted listing cannot simply follow the order of
        // creation.
        Write("Sprites/Skin/b.png", "png-b");
        Write("Sprites/Skin/a.png", "png-a");
        // Has to come before the next line, which copies the store into the source; the tests load
        // through that copy.
        InstallTemplateDecoder(store_);
        source_ = std::make_shared<CountingSource>(store_);
        ZKAssetSource::SetCurrent(source_);
    }
    void TearDown() override {
        ZKAssetSource::SetCurrent(nullptr);
        fs::remove_all(root_);
    }
    void Write(const std::string& rel, const std::string& text) {
        // Creates the parent folders first, since an ofstream does not. Binary mode keeps the WAV
        // bytes unchanged.
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }

    // One folder per test: ctest runs the tests of this file side by side.
    fs::path root_ = fs::temp_directory_path() /
                     ("sp_zkresource_" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Initialised from root_, so it has to stay declared after it.
    ResourceStore store_{root_};
    std::shared_ptr<CountingSource> source_;
};

}  // namespace

// The common loader asks again after a null answer, whether the file is missing, of another kind
// or outside the root, so those rows expect 2. The variant asks once either way.
TEST_F(ZKResourceTest, CommonLoadAsksASecondTimeOnlyWhenTheFirstAnswerIsNone) {
    struct Case {
        const char* what;
        std::function<bool()> load;  // true when an asset came back
        bool found;
        int asks;
    };
    LogCapture quiet;  // the refused path logs a warning
    std::vector<Case> cases = {
        {"common, present",
         [] { return ZKResourceCommon::Load<ZKAsset::TextAsset>("texts/hello") != nullptr; }, true,
         1},
        {"common, missing",
         [] { return ZKResourceCommon::Load<ZKAsset::TextAsset>("texts/none") != nullptr; }, false,
         2},
        {"common, other kind",
         [] { return ZKResourceCommon::LoadAudioClip("texts/hello") != nullptr; }, false, 2},
        {"common, refused path",
         [] { return ZKResourceCommon::LoadTextAsset("../texts/hello") != nullptr; }, false, 2},
        {"variant, present",
         [] { return ZKResource::Load<ZKAsset::TextAsset>("texts/hello") != nullptr; }, true, 1},
        {"variant, missing",
         [] { return ZKResource::Load<ZKAsset::TextAsset>("texts/none") != nullptr; }, false, 1},
    };
    for (auto& c : cases) {
        // Reset for each row; otherwise the second row would see 1 + 2 asks.
        source_->asks = 0;
        EXPECT_EQ(c.load(), c.found) << c.what;
        EXPECT_EQ(source_->asks, c.asks) << c.what;
    }
}

// Compares pointers, not contents: each load type must hand back the very same asset object as the
// plain load.
TEST_F(ZKResourceTest, TheLoadSourceDoesNotChangeTheAnswer) {
    auto expected = ZKResourceCommon::LoadTextAsset("texts/hello");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(expected->Text(), "hello");
    for (auto t : {AssetLoadType::DL, AssetLoadType::Builtin, AssetLoadType::BuiltInEncrypt})
        EXPECT_EQ(ZKResourceCommon::LoadTextAsset("texts/hello", t), expected)
            << AssetLoadTypeName(t);
    using L = ZKResource::LoadType;
    for (auto t : {L::AssetPack, L::BuildIn, L::Encrypt, L::WorkSpace})
        EXPECT_EQ(ZKResource::LoadTextAsset("texts/hello", t), expected) << int(t);
}

TEST_F(ZKResourceTest, EachKindReadsItsOwnFilesAndNoneOfAnotherKind) {
    auto clip = ZKResourceCommon::LoadAudioClip("SE/click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "click");
    EXPECT_EQ(clip->FrameCount(), 4);
    // Both classes must yield one shared clip, not two decoded copies.
    EXPECT_EQ(ZKResource::LoadAudioClip("SE/click"), clip);

    auto material = ZKResourceCommon::LoadMaterial("Materials/glass");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Document()["color"][3], 0.3);
    EXPECT_NE(ZKResourceCommon::LoadNodeTemplate("Prefabs/Box"), nullptr);
    EXPECT_NE(ZKResource::LoadSprite("Sprites/Skin/a"), nullptr);

    // A file does exist at each of these paths, but it holds another kind, so the answer is null
    // and not a wrongly typed asset.
    EXPECT_EQ(ZKResourceCommon::LoadTexture("SE/click"), nullptr);
    EXPECT_EQ(ZKResourceCommon::LoadAudioClip("Materials/glass"), nullptr);
    EXPECT_EQ(ZKResource::LoadFont("Sprites/Skin/a"), nullptr);
    EXPECT_EQ(ZKResource::LoadAnimationController("texts/hello"), nullptr);
}

// Without a kind the loader tries one kind after another, and the casts check that the object has
// the type that fits its file.
TEST_F(ZKResourceTest, AnyKindTakesWhateverIsStoredAtThePath) {
    auto sound = std::dynamic_pointer_cast<SoundClip>(ZKResourceCommon::Load("SE/click"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Name(), "click");
    EXPECT_NE(std::dynamic_pointer_cast<JsonAsset>(ZKResourceCommon::Load("Materials/glass")),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TextAsset>(ZKResource::Load<ZKAsset::Any>("texts/hello")),
              nullptr);
    source_->asks = 0;
    EXPECT_EQ(ZKResourceCommon::Load("nothing/here"), nullptr);
    // Six kinds per pass and a second pass after the first finds nothing: 12 asks.
    EXPECT_EQ(source_->asks, 2 * 6);  // every kind, twice
}

TEST_F(ZKResourceTest, SpriteListsInNameOrderEmptyOrNone) {
    auto skins = ZKResourceCommon::LoadSpriteAll("Sprites/Skin");
    ASSERT_TRUE(skins.has_value());
    ASSERT_EQ(skins->size(), 2u);
    EXPECT_EQ((*skins)[0]->Path(), "Sprites/Skin/a");
    EXPECT_EQ((*skins)[1]->Path(), "Sprites/Skin/b");

    source_->listAsks = 0;
    // The folder exists but holds no sprites. An empty list is a valid answer, so there is no
    // second ask.
    auto none = ZKResourceCommon::LoadSpriteAll("Materials");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(source_->listAsks, 1);

    source_->answerLists = false;
    source_->listAsks = 0;
    // Here the source gives no answer at all, so the loader asks twice and then passes the missing
    // value on.
    EXPECT_FALSE(ZKResourceCommon::LoadSpriteAll("Sprites/Skin", AssetLoadType::DL).has_value());
    EXPECT_EQ(source_->listAsks, 2);
    // The message starts with the path and ends with the load type's name in parentheses on a
    // second line.
    EXPECT_EQ(ZKResourceCommon::MissingSpritesMessage("Sprites/Skin", AssetLoadType::DL),
              "Sprites/Skinがありません\n(DL)");
}

// A request is never done within the call that made it, so a completed handler set right
// afterwards cannot miss its event.
TEST_F(ZKResourceTest, AsyncLoadsCompleteOnALaterFrame) {
    World world;
    headless::HeadlessDriver driver(world);
    auto clip = ZKResourceCommon::LoadAsyncFromBuiltin<ZKAsset::SoundClip>("SE/click");
    auto missing = ZKResourceCommon::LoadAsyncFromBuiltin<ZKAsset::TextAsset>("texts/none");
    int calls = 0;
    clip->completed = [&](const std::shared_ptr<SoundClip>& c) {
        ++calls;
        EXPECT_EQ(c->Name(), "click");
    };
    EXPECT_FALSE(clip->isDone);
    driver.Step();
    EXPECT_TRUE(clip->isDone);
    EXPECT_NE(clip->asset, nullptr);
    // A missing asset finishes as well, with a null asset, so code waiting on isDone does not
    // hang.
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->asset, nullptr);
    // Further frames must not fire the handler again; the count stays at 1.
    driver.Run(3);
    EXPECT_EQ(calls, 1);
}
