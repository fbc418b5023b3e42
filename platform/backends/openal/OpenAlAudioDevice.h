#pragma once
// Sound output through OpenAL: an AudioDevice whose voices are OpenAL sources. The game opens
// the system's default output and falls back to the silent device when there is none (a
// machine without sound hardware, a browser that refuses audio), never failing the start.
// Tests use the loopback device, which renders into memory and advances only when asked.
//
// One OpenAL context per device; every call makes its own context current first, so several
// devices (a test's loopback beside the game's) can live in one process. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace eng {
class World;
}

namespace eng::openal {

class OpenAlAudioDevice final : public AudioDevice {
public:
    /// The system's default output device, or nullptr with the reason in `whyNot`.
    static std::unique_ptr<OpenAlAudioDevice> OpenDefault(std::string* whyNot = nullptr);
    /// A loopback device (ALC_SOFT_loopback) that renders 16-bit stereo at `sampleRate` into
    /// memory through Render; nullptr with the reason when the extension is missing.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate = 44100,
                                                           std::string* whyNot = nullptr);
    ~OpenAlAudioDevice() override;

    std::string Name() const override { return "OpenAL: " + name_; }
    bool IsAudible() const override { return true; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId v) override;
    void SetClip(VoiceId v, std::shared_ptr<const SoundClip> clip) override;
    void SetVolume(VoiceId v, float volume) override;
    void SetLoop(VoiceId v, bool loop) override;
    void Play(VoiceId v) override;
    void Stop(VoiceId v) override;
    void Pause(VoiceId v) override;
    void Resume(VoiceId v) override;
    VoiceState State(VoiceId v) const override;
    double Position(VoiceId v) const override;

    /// Loopback only: mixes the next `frames` frames (advancing every voice by that much audio
    /// time) and returns them, interleaved left/right. Empty on a device that is not loopback.
    std::vector<int16_t> Render(int frames);
    int SampleRate() const { return sampleRate_; }

private:
    struct Handles;
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const SoundClip> clip;
        bool forcedStopped = false;  // Stop, or Play without a clip: reads Stopped, not Initial
    };
    OpenAlAudioDevice(std::unique_ptr<Handles> h, std::string name, int sampleRate);
    void MakeCurrent() const;
    const Voice* Find(VoiceId v) const;
    Voice* Find(VoiceId v);
    /// The buffer holding `clip`, uploaded on first use; clips no voice holds any more give
    /// their buffers back here.
    unsigned BufferFor(const std::shared_ptr<const SoundClip>& clip);

    std::unique_ptr<Handles> h_;
    std::string name_;
    int sampleRate_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    struct Buffer {
        std::weak_ptr<const SoundClip> clip;
        unsigned buffer = 0;
    };
    std::map<const SoundClip*, Buffer> buffers_;
};

/// The default output when there is one, else the silent device on `silentClock`. Writes one
/// info line saying which.
std::unique_ptr<AudioDevice> OpenDefaultOrSilent(std::function<double()> silentClock);

/// Puts OpenDefaultOrSilent on the World's AudioService (the silent fallback runs on the
/// World's unscaled clock). For the windowed game's start-up.
void InstallAudio(World& world);

}  // namespace eng::openal
