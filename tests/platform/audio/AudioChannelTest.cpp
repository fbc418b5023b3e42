/*
 * Drives an AudioChannel through its states on a headless World and checks state, position and
 * settings after a counted number of frames. The one-second clip lasts 60 frames, so several tests
 * stop one frame short of the end, check, then step once more. Sound moves on as the driver runs
 * frames, by real rather than game time. The last test builds channels from scene JSON instead of
 * by hand, to cover field loading and playing on awake.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundClip.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneFiles.h"

using namespace eng;

namespace {

// One second of sound at 1 kHz: 60 frames of the 60 fps driver.
std::shared_ptr<SoundClip> OneSecond() {
    return std::make_shared<SoundClip>("tone", 1000, 1, std::vector<int16_t>(1000, 100));
}

class AudioChannelTest : public ::testing::Test {
protected:
    World world_;
    headless::HeadlessDriver driver_{world_};
    AudioChannel* channel_ = world_.CreateNode("Speaker")->AddComponent<AudioChannel>();
};

}  // namespace

TEST_F(AudioChannelTest, PlaysForTheClipsLengthOfRealTimeThenStops) {
    world_.SetTimeScale(0);  // game time stands still; sound goes on in real time
    channel_->SetClip(OneSecond());
    EXPECT_EQ(channel_->State(), VoiceState::Initial);
    channel_->Play();
    driver_.Run(59);
    EXPECT_TRUE(channel_->IsPlaying());
    EXPECT_NEAR(channel_->Position(), 59.0 / 60, 1e-9);
    driver_.Step();
    EXPECT_FALSE(channel_->IsPlaying());
    EXPECT_EQ(channel_->State(), VoiceState::Stopped);
    EXPECT_EQ(channel_->Clip()->Name(), "tone");  // the clip stays on the channel
}

TEST_F(AudioChannelTest, PauseKeepsThePositionAndResumeGoesOnFromThere) {
    channel_->SetClip(OneSecond());
    channel_->Resume();  // nothing to resume yet
    EXPECT_EQ(channel_->State(), VoiceState::Initial);
    channel_->Play();
    // 30 frames reach 0.5 s, the 120 paused frames add nothing, and 29 more after Resume make 59
    // of 60, so the next step ends the clip.
    driver_.Run(30);
    channel_->Pause();
    driver_.Run(120);
    EXPECT_TRUE(channel_->IsPaused());
    EXPECT_FALSE(channel_->IsPlaying());
    EXPECT_NEAR(channel_->Position(), 0.5, 1e-9);
    channel_->Resume();
    driver_.Run(29);
    EXPECT_TRUE(channel_->IsPlaying());
    driver_.Step();
    EXPECT_EQ(channel_->State(), VoiceState::Stopped);
    channel_->Pause();  // a stopped sound is not paused
    EXPECT_EQ(channel_->State(), VoiceState::Stopped);
}

TEST_F(AudioChannelTest, PlayRestartsFromTheTopAndStopRewinds) {
    channel_->SetClip(OneSecond());
    channel_->Play();
    driver_.Run(45);
    channel_->Play();
    // 45 + 59 frames is well past the clip's 60, so it can still be playing only if the second
    // Play went back to the start.
    driver_.Run(59);
    EXPECT_TRUE(channel_->IsPlaying());
    channel_->Pause();
    channel_->Play();  // from a pause too: from the top, not the pause point
    EXPECT_NEAR(channel_->Position(), 0, 1e-9);
    channel_->Stop();
    EXPECT_EQ(channel_->State(), VoiceState::Stopped);
    channel_->Resume();  // a stopped sound does not resume
    EXPECT_FALSE(channel_->IsPlaying());
}

TEST_F(AudioChannelTest, ALoopingClipNeverEndsAndPlaysOutItsPassWhenTheLoopIsTurnedOff) {
    channel_->SetClip(OneSecond());
    channel_->SetLoop(true);
    channel_->Play();
    // Ten full passes of 60 frames plus 15: the position is that within the current pass, 15 / 60
    // = 0.25 s, not the total time.
    driver_.Run(600 + 15);
    EXPECT_TRUE(channel_->IsPlaying());
    EXPECT_NEAR(channel_->Position(), 0.25, 1e-9);
    // Turning the loop off cuts nothing short: 15 + 44 = 59 frames into the pass it still plays,
    // and it stops at the 60th.
    channel_->SetLoop(false);
    driver_.Run(44);
    EXPECT_TRUE(channel_->IsPlaying());
    EXPECT_NEAR(channel_->Position(), 59.0 / 60, 1e-9);
    driver_.Step();
    EXPECT_FALSE(channel_->IsPlaying());
}

TEST_F(AudioChannelTest, WithoutAClipNothingPlaysAndANewClipStopsTheOldOne) {
    channel_->Play();
    EXPECT_FALSE(channel_->IsPlaying());
    channel_->SetClip(OneSecond());
    channel_->Play();
    driver_.Run(10);
    channel_->SetClip(OneSecond());
    EXPECT_EQ(channel_->State(), VoiceState::Initial);
    channel_->SetClip(nullptr);
    channel_->Play();
    EXPECT_FALSE(channel_->IsPlaying());
}

TEST_F(AudioChannelTest, VolumeIsHeldToZeroToOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so a plain min/max clamp can let it through; it has to
    // come out as 0.
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {nan, 0.0f}}) {
        channel_->SetVolume(in);
        EXPECT_EQ(channel_->Volume(), out) << in;
    }
}

TEST_F(AudioChannelTest, ANewDeviceTakesOverTheChannelsSettings) {
    channel_->SetClip(OneSecond());
    channel_->SetLoop(true);
    channel_->Play();
    auto& service = world_.Service<AudioService>();
    service.SetDevice(service.MakeSilentDevice());
    EXPECT_EQ(channel_->State(), VoiceState::Initial);  // what was playing stops
    channel_->Play();
    // 200 frames is more than three passes, so playing on means the new device got both the clip
    // and the loop flag.
    driver_.Run(200);
    EXPECT_TRUE(channel_->IsPlaying());  // still looping, on the new device
}

TEST_F(AudioChannelTest, ADestroyedChannelIsSilentAndSafe) {
    channel_->SetClip(OneSecond());
    channel_->Play();
    // The extra shared pointer keeps the component object alive once its node is destroyed, so
    // that it can still be called.
    auto keep = std::static_pointer_cast<AudioChannel>(channel_->shared_from_this());
    world_.Destroy(&channel_->Node());
    driver_.Step();
    EXPECT_FALSE(keep->IsPlaying());
    keep->Play();
    EXPECT_FALSE(keep->IsPlaying());
}

TEST(AudioChannelScene, TheSceneSetsClipVolumeLoopAndPlayOnAwake) {
    // The scene names its component type as text, so the type must be registered before the scene
    // is built.
    RegisterAudioComponents(ComponentRegistry::Global());
    World world;
    headless::HeadlessDriver driver(world);
    LogCapture log;
    world.RegisterSceneBuilder("Speakers", [](World& w, Scene&) {
        auto doc = nlohmann::json::parse(R"({"nodes": [
          {"name": "Click", "components": [{"type": "AudioChannel", "fields":
            {"clip": "SE/common_button", "volume": 3, "loop": true, "playOnAwake": true}}]},
          {"name": "Nothing", "components": [{"type": "AudioChannel", "fields":
            {"clip": "SE/no_such_sound", "playOnAwake": true}}]}]})");
        for (auto& root : BuildSceneDocument(w, doc, "speakers", ResourceStore::Default()))
            w.AddSubtree(root);
    });
    world.LoadSceneNow("Speakers");
    driver.Run(30);
    auto* click = world.ActiveScene().Find("Click")->GetComponent<AudioChannel>();
    EXPECT_TRUE(click->IsPlaying());  // looping well past its 60 ms
    EXPECT_EQ(click->Volume(), 1.0f);
    // An unknown clip costs only the sound: the component is still built, with no clip, and the
    // log names the path.
    auto* nothing = world.ActiveScene().Find("Nothing")->GetComponent<AudioChannel>();
    EXPECT_EQ(nothing->Clip(), nullptr);
    EXPECT_FALSE(nothing->IsPlaying());
    EXPECT_TRUE(log.Contains("SE/no_such_sound"));
}
