#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundClip.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/backends/openal/OpenAlAudioDevice.h"
#include "platform/scene/World.h"
#include "tests/support/RunSelf.h"
#include "tests/support/ScratchDir.h"

using namespace eng;
using eng::openal::OpenAlAudioDevice;

namespace {

constexpr int kRate = 8000;

// A square wave of `seconds` at the device's rate: loud enough to see in the mix.
std::shared_ptr<SoundClip> Tone(double seconds) {
    std::vector<int16_t> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 8) % 2 ? 12000 : -12000;
    return std::make_shared<SoundClip>("tone", kRate, 1, std::move(s));
}

int Peak(const std::vector<int16_t>& mix) {
    int peak = 0;
    for (int16_t v : mix) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

class OpenAlLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        device_ = OpenAlAudioDevice::OpenLoopback(kRate, &why);
        if (!device_) GTEST_SKIP() << "no OpenAL loopback device: " << why;
        voice_ = device_->CreateVoice();
    }
    VoiceState State() const { return device_->State(voice_); }
    /// Renders `seconds` of audio and returns the loudest sample.
    int Render(double seconds) { return Peak(device_->Render(int(seconds * kRate))); }
    /// After a state change the mixer fades out over a few milliseconds and dithers the
    /// output by a sample or two: render past the fade, then expect near silence.
    bool QuietAfterFade() {
        Render(0.02);
        return Render(0.05) < kQuiet;
    }
    static constexpr int kQuiet = 100;  // of 12000

    std::unique_ptr<OpenAlAudioDevice> device_;
    AudioDevice::VoiceId voice_ = 0;
};

}  // namespace

TEST_F(OpenAlLoopback, InitialPlayingPausedPlayingStopped) {
    device_->SetClip(voice_, Tone(0.5));
    EXPECT_EQ(State(), VoiceState::Initial);
    EXPECT_LT(Render(0.05), kQuiet);

    device_->Play(voice_);
    EXPECT_EQ(State(), VoiceState::Playing);
    EXPECT_GT(Render(0.1), 1000);

    device_->Pause(voice_);
    EXPECT_EQ(State(), VoiceState::Paused);
    double at = device_->Position(voice_);
    EXPECT_NEAR(at, 0.1, 0.02);
    EXPECT_TRUE(QuietAfterFade());
    EXPECT_DOUBLE_EQ(device_->Position(voice_), at);  // time does not move on while paused

    device_->Resume(voice_);
    EXPECT_EQ(State(), VoiceState::Playing);
    EXPECT_GT(Render(0.2), 1000);
    EXPECT_EQ(State(), VoiceState::Playing);  // 0.3 s of 0.5 s played

    Render(0.3);
    EXPECT_EQ(State(), VoiceState::Stopped);
    EXPECT_TRUE(QuietAfterFade());
}

TEST_F(OpenAlLoopback, ALoopingVoiceKeepsPlayingUntilStopped) {
    device_->SetClip(voice_, Tone(0.1));
    device_->SetLoop(voice_, true);
    device_->Play(voice_);
    Render(1.05);
    EXPECT_EQ(State(), VoiceState::Playing);
    EXPECT_GT(Render(0.05), 1000);
    device_->Stop(voice_);
    EXPECT_EQ(State(), VoiceState::Stopped);
    EXPECT_TRUE(QuietAfterFade());
}

TEST_F(OpenAlLoopback, VolumeTakesEffectOnAPlayingVoice) {
    device_->SetClip(voice_, Tone(1.0));
    device_->Play(voice_);
    int full = Render(0.1);
    device_->SetVolume(voice_, 0.25f);
    Render(0.05);  // the mixer fades gain changes in over a few samples
    int quiet = Render(0.1);
    EXPECT_GT(full, 1000);
    EXPECT_NEAR(double(quiet) / full, 0.25, 0.05);
    device_->SetVolume(voice_, 0);
    EXPECT_TRUE(QuietAfterFade());
    EXPECT_EQ(State(), VoiceState::Playing);
}

TEST_F(OpenAlLoopback, PlayWithoutAClipStopsAtOnce) {
    device_->Play(voice_);
    EXPECT_EQ(State(), VoiceState::Stopped);
    device_->DestroyVoice(voice_);
    device_->Play(voice_);  // unknown ids are ignored
    EXPECT_EQ(State(), VoiceState::Stopped);
}

TEST_F(OpenAlLoopback, ChannelsPlayThroughItInAWorld) {
    World world;
    headless::HeadlessDriver driver(world);
    auto* channel = world.CreateNode("Speaker")->AddComponent<AudioChannel>();
    channel->SetClip(Tone(0.2));
    auto* raw = device_.get();
    world.Service<AudioService>().SetDevice(std::move(device_));
    channel->Play();
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_GT(Peak(raw->Render(kRate / 10)), 1000);
    channel->Pause();
    driver.Run(60);  // frames do not move a loopback device; only rendering does
    EXPECT_TRUE(channel->IsPaused());
    channel->Resume();
    raw->Render(kRate / 5);
    EXPECT_EQ(channel->State(), VoiceState::Stopped);
}

TEST(OpenAlDefault, OpensTheDefaultOutputOrFallsBackToSilence) {
    // On a machine without sound hardware this is the silent device; with the null driver
    // OpenAL's "No Output" device. Either way a channel works the same way.
    auto device = openal::OpenDefaultOrSilent([] { return 0.0; });
    ASSERT_NE(device, nullptr);
    auto v = device->CreateVoice();
    device->SetClip(v, Tone(0.5));
    device->Play(v);
    EXPECT_NE(device->State(v), VoiceState::Initial);
    device->Stop(v);
    EXPECT_EQ(device->State(v), VoiceState::Stopped);
}

// --- The default device, from a clean environment ----------------------------------------
// Where there is no sound device the game says so in one line of its own; the sound
// libraries' own complaints (ALSA's "ALSA lib ..." lines, OpenAL Soft's "(EE)") stay out of
// the player's terminal. Where there is one, the line names it. Either way: one line.

TEST(OpenAlDefaultProbe, DISABLED_Child) {
    eng::World world;
    auto device = eng::openal::OpenDefaultOrSilent([] { return 0.0; });
    ASSERT_NE(device, nullptr);
}

TEST(OpenAlDefault, OpeningItWritesOneCalmLineAndNoLibraryNoise) {
    testsupport::ScratchDir dir;
    const auto log = dir.Path() / "child.log";
    // The sound settings a player's shell may carry are scrubbed, so the libraries run on
    // their defaults.
    ASSERT_EQ(testsupport::RunSelf("OpenAlDefaultProbe.DISABLED_Child", {},
                                   {"ALSOFT_", "ALSA_", "PULSE_", "AUDIODEV", "SDL_AUDIO"}, log),
              0);
    std::ifstream in(log);
    std::vector<std::string> ours;
    for (std::string line; std::getline(in, line);) {
        const bool gtest = line.empty() || line.rfind("[==", 0) == 0 || line.rfind("[--", 0) == 0 ||
                           line.rfind("[ ", 0) == 0 || line.rfind("Running main()", 0) == 0 ||
                           line.rfind("Note: ", 0) == 0;
        if (!gtest) ours.push_back(line);
    }
    ASSERT_EQ(ours.size(), 1u) << "all of it:\n"
                               << [&] {
                                      std::string all;
                                      for (auto& l : ours) all += l + "\n";
                                      return all;
                                  }();
    EXPECT_EQ(ours[0].rfind("[info] Sound: ", 0), 0u) << ours[0];
}
