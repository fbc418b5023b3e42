#pragma once
// What the engine's audio channels talk to: a device that plays voices (one voice per
// AudioChannel). Backends implement it (OpenAL in platform/backends/gles); SilentAudioDevice is
// the default and the fallback when no sound output exists.
//
// Voice states follow the usual source life: Initial (never played) -> Playing -> Paused /
// Stopped. A voice that plays to the end of a clip without looping becomes Stopped; a looping
// voice never ends by itself. Play always starts from the beginning of the clip.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class SoundClip;

enum class VoiceState { Initial, Playing, Paused, Stopped };

/// Name of a state for messages and tests ("Initial", "Playing", ...).
const char* VoiceStateName(VoiceState s);

class AudioDevice {
public:
    using VoiceId = uint32_t;

    virtual ~AudioDevice() = default;

    /// A short description ("silent", "OpenAL: <device name>").
    virtual std::string Name() const = 0;
    /// True when sound reaches a speaker or a render buffer.
    virtual bool IsAudible() const = 0;

    /// A new voice in state Initial with no clip, volume 1, not looping. Never 0.
    virtual VoiceId CreateVoice() = 0;
    /// Stops and forgets a voice; unknown ids are ignored (as by every call below).
    virtual void DestroyVoice(VoiceId v) = 0;

    /// Puts a clip on a voice (nullptr: none). Stops a playing voice; the state becomes Initial.
    virtual void SetClip(VoiceId v, std::shared_ptr<const SoundClip> clip) = 0;
    /// Gain 0..1; takes effect at once, also on a playing voice.
    virtual void SetVolume(VoiceId v, float volume) = 0;
    /// Takes effect at once, also on a playing voice.
    virtual void SetLoop(VoiceId v, bool loop) = 0;
    /// Plays from the start of the clip (restarts a playing or paused voice). Without a clip
    /// the voice goes to Stopped at once.
    virtual void Play(VoiceId v) = 0;
    /// To Stopped; the next Play starts from the beginning.
    virtual void Stop(VoiceId v) = 0;
    /// Playing -> Paused, keeping the position; other states are left as they are.
    virtual void Pause(VoiceId v) = 0;
    /// Paused -> Playing from the pause point; other states are left as they are.
    virtual void Resume(VoiceId v) = 0;

    virtual VoiceState State(VoiceId v) const = 0;
    /// Position in the clip, seconds (0 for a voice that never played or was stopped).
    virtual double Position(VoiceId v) const = 0;
};

/// The device without output. It keeps the exact state machine in time from a clock it is
/// given: a clip plays for its length of that clock's seconds, a looping one forever. The
/// engine hands it the World's unscaled (real) time, so sound is neither slowed nor stopped by
/// the time scale, as with a real output device; in headless runs that clock is simulated.
std::unique_ptr<AudioDevice> MakeSilentAudioDevice(std::function<double()> clock);

}  // namespace eng
