/*
 * Plays music and effects through the audio manager on a simulated clock and reads the results off
 * its two channels. The fixture builds a scene with a manager and two channel nodes, and the
 * driver steps the world in frames of 1/60 s, so positions can be worked out from frame counts.
 * The tests contrast the two channels: music asked for again by the same name is left alone, while
 * an effect starts over. The last test uses a manager that has no channels.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkTypes.h"
#include "framework/GlobalAudioPath.h"
#include "framework/ZKAudioManager.h"
#include "platform/EngineTypes.h"
#include "platform/audio/SoundClip.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneFiles.h"

using namespace eng;

namespace {

// The manager as a scene places it: two channel nodes under the manager's node, named by
// reference. Sounds come from the shipped content/ folder.
const char* kScene = R"({"nodes": [
  {"name": "AudioManager",
   "components": [{"type": "ZKAudioManager",
                   "fields": {"seSource": {"ref": "se"}, "bgmSource": {"ref": "bgm"}}}],
   "children": [
     {"name": "SE", "id": "se", "components": [{"type": "AudioChannel"}]},
     {"name": "BGM", "id": "bgm", "components": [{"type": "AudioChannel"}]}]}]})";

class ZKAudioManagerTest : public ::testing::Test {
protected:
    // Registration has to come before the load, because the scene text names its components by
    // type. The first frame is stepped before the manager is fetched.
    void SetUp() override {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterFrameworkComponents(ComponentRegistry::Global());
        world_.RegisterSceneBuilder("Audio", [](World& w, Scene&) {
            auto doc = nlohmann::json::parse(kScene);
            for (auto& root : BuildSceneDocument(w, doc, "audio-test", ResourceStore::Default()))
                w.AddSubtree(root);
        });
        world_.LoadSceneNow("Audio");
        driver_.Step();
        audio_ = ZKAudioManager::I();
        ASSERT_NE(audio_, nullptr);
        ASSERT_NE(audio_->SESource(), nullptr);
        ASSERT_NE(audio_->BgmSource(), nullptr);
        // Checked up front because PlayBGM answers a clip that can't be found with a plain false,
        // which would make the tests fail far from the cause.
        ASSERT_NE(SoundClip::Load(ResourceStore::Default(), "BGM/home"), nullptr)
            << "content/BGM/home.wav is missing: run tools/make_sounds.py";
    }
    AudioChannel& Music() { return *audio_->BgmSource(); }
    AudioChannel& Effect() { return *audio_->SESource(); }
    // Cuts off the fraction and adds one, so the run always reaches past the given time: 0.52 s is
    // 31.2 frames and gives 32.
    int Frames(double seconds) { return int(seconds * 60) + 1; }

    // The driver is built on the world, so the world has to be declared first.
    World world_;
    headless::HeadlessDriver driver_{world_};
    ZKAudioManager* audio_ = nullptr;
};

}  // namespace

TEST_F(ZKAudioManagerTest, SameMusicTwiceKeepsPlayingWithoutARestart) {
    EXPECT_TRUE(audio_->PlayBGM(GlobalAudioPath::BGM::HOME, true));
    EXPECT_EQ(Music().Clip()->Name(), "home");
    driver_.Run(60);
    // Answers false because nothing was started. The loop argument is left out here, and the flag
    // checked below must still be the one from the first call.
    EXPECT_FALSE(audio_->PlayBGM("home"));
    EXPECT_NEAR(Music().Position(), 1.0, 1e-6);  // not back at the start
    EXPECT_TRUE(Music().Loop());                 // nor its loop flag touched
    driver_.Run(30);
    EXPECT_TRUE(audio_->IsBGMPlaying());
    // 60 and 30 frames make 1.5 s without a break; a restart at the second call would leave 0.5.
    EXPECT_NEAR(Music().Position(), 1.5, 1e-6);
}

TEST_F(ZKAudioManagerTest, StopTakesTheMusicOffSoTheSameNameStartsAgain) {
    ASSERT_TRUE(audio_->PlayBGM("home"));
    driver_.Run(30);
    audio_->StopBGM();
    EXPECT_FALSE(audio_->IsBGMPlaying());
    // Taking the clip off is what lets the same name start again: there is no longer a held clip
    // for PlayBGM to match.
    EXPECT_EQ(Music().Clip(), nullptr);
    EXPECT_TRUE(audio_->PlayBGM("home"));
    EXPECT_TRUE(audio_->IsBGMPlaying());
    EXPECT_NEAR(Music().Position(), 0, 1e-9);
}

TEST_F(ZKAudioManagerTest, MissingMusicIsNoStartAndLeavesTheChannelEmpty) {
    ASSERT_TRUE(audio_->PlayBGM("home", true));
    // No music was started, so the answer is false (not success); the channel is emptied as a
    // start of "nothing" would leave it.
    EXPECT_FALSE(audio_->PlayBGM("no_such_music"));
    EXPECT_FALSE(audio_->IsBGMPlaying());
    EXPECT_EQ(Music().Clip(), nullptr);
    // Starts although "home" was the last music played, since the failed call emptied the channel.
    EXPECT_TRUE(audio_->PlayBGM("home"));
}

TEST_F(ZKAudioManagerTest, MusicThatPlayedToItsEndStillHoldsTheChannel) {
    ASSERT_TRUE(audio_->PlayBGM("home"));
    driver_.Run(Frames(Music().Clip()->Length()));
    EXPECT_FALSE(audio_->IsBGMPlaying());
    // The comparison is with the clip the channel holds, not with whether it still sounds. Music
    // that has ended must therefore be stopped before the same name can play again.
    EXPECT_FALSE(audio_->PlayBGM("home"));  // same name: left alone, and silent
    EXPECT_FALSE(audio_->IsBGMPlaying());
    audio_->StopBGM();
    EXPECT_TRUE(audio_->PlayBGM("home"));
    EXPECT_TRUE(audio_->IsBGMPlaying());
}

TEST_F(ZKAudioManagerTest, PauseHoldsTheMusicWhereItIs) {
    ASSERT_TRUE(audio_->PlayBGM("home"));
    driver_.Run(30);
    audio_->PauseBGM();
    driver_.Run(120);
    EXPECT_FALSE(audio_->IsBGMPlaying());
    // 30 frames before the pause give 0.5 s. The 120 paused frames would have added 2 s.
    EXPECT_NEAR(Music().Position(), 0.5, 1e-6);
    audio_->UnPauseBGM();
    driver_.Run(30);
    EXPECT_TRUE(audio_->IsBGMPlaying());
    EXPECT_NEAR(Music().Position(), 1.0, 1e-6);
}

TEST_F(ZKAudioManagerTest, ALoopingEffectRepeatsUntilStoppedOrReplaced) {
    audio_->PlaySE(GlobalAudioPath::SE::COMMONBTN, true);
    const double click = Effect().Clip()->Length();
    // Ten times the clip's length, so an effect that didn't loop would be long over.
    driver_.Run(Frames(click * 10));
    EXPECT_TRUE(Effect().IsPlaying());
    audio_->PlaySE("no_such_effect");  // skipped: the loop goes on
    EXPECT_TRUE(Effect().IsPlaying());
    EXPECT_TRUE(Effect().Loop());
    // The same name cuts in and starts over, where PlayBGM would have left it alone. It also takes
    // the loop flag off, so the effect ends after one length.
    audio_->PlaySE("common_button");  // cuts the loop off and plays once from the start
    EXPECT_NEAR(Effect().Position(), 0, 1e-9);
    driver_.Run(Frames(click));
    EXPECT_FALSE(Effect().IsPlaying());

    audio_->PlaySE("common_button", true);
    audio_->StopSE();
    EXPECT_FALSE(Effect().IsPlaying());
    // Differs from StopBGM, which empties its channel.
    EXPECT_NE(Effect().Clip(), nullptr);  // stopping keeps the clip
}

TEST_F(ZKAudioManagerTest, VolumesApplyAtOnceAndToLaterSounds) {
    ASSERT_TRUE(audio_->PlayBGM("home", true));
    audio_->PlaySE("common_button", true);
    audio_->SetBgmVolume(0.5f);
    audio_->SetSEVolume(0.25f);
    EXPECT_EQ(Music().Volume(), 0.5f);  // the playing music, at once
    EXPECT_EQ(Effect().Volume(), 0.25f);
    EXPECT_TRUE(audio_->IsBGMPlaying());

    // Both sounds are started anew without setting a volume again, to show that the manager's
    // values carry over to later sounds.
    audio_->StopBGM();
    audio_->PlayBGM("home");
    audio_->PlaySE("common_button");
    EXPECT_EQ(Music().Volume(), 0.5f);
    EXPECT_EQ(Effect().Volume(), 0.25f);

    audio_->SetBgmVolume(2.0f);  // the manager keeps what it was given; the channel holds 0..1
    EXPECT_EQ(audio_->BgmVolume(), 2.0f);
    EXPECT_EQ(Music().Volume(), 1.0f);
}

TEST(ZKAudioManagerNoChannels, EveryOperationIsSafeWithoutChannels) {
    World world;
    // Made in code and not from the scene, so neither channel reference is set.
    auto* audio = world.CreateNode("AudioManager")->AddComponent<ZKAudioManager>();
    EXPECT_FALSE(audio->PlayBGM("home"));
    audio->PlaySE("common_button");
    audio->StopSE();
    audio->StopBGM();
    audio->PauseBGM();
    audio->UnPauseBGM();
    audio->SetSEVolume(0.5f);
    EXPECT_FALSE(audio->IsBGMPlaying());
    // The volume is kept in the manager even with no channel to apply it to; the music's volume
    // still has its default of 1.
    EXPECT_EQ(audio->SeVolume(), 0.5f);
    EXPECT_EQ(audio->BgmVolume(), 1.0f);
}
