#pragma once
// An audio source in the scene: one clip at a time, with volume and loop flag, played through
// the World's audio device (AudioService). Without a real device the silent one keeps the same
// states in real (unscaled) time, so game code and tests see one behaviour everywhere.
//
// Scene fields: "clip" (resource path of a Sound asset, "" for none; loaded when the component
// wakes, a missing one logs a warning and leaves none), "volume" (0..1), "loop",
// "playOnAwake" (plays the clip when the component wakes).

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace eng {

class ComponentRegistry;
class SoundClip;
template <class T>
class FieldList;

class AudioChannel : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    /// The clip on the channel, or nullptr.
    const std::shared_ptr<const SoundClip>& Clip() const { return clip_; }
    /// Puts a clip on the channel (nullptr: none); stops what was playing.
    void SetClip(std::shared_ptr<const SoundClip> clip);

    float Volume() const { return volume_; }
    /// Clamped to 0..1 (NaN reads as 0); applies at once, also to a sound that is playing.
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    /// Applies at once, also to a sound that is playing.
    void SetLoop(bool loop);

    /// Plays the clip from its start (restarts it when playing or paused). Without a clip
    /// nothing plays.
    void Play();
    /// Stops; the clip stays on the channel.
    void Stop();
    /// Pauses a playing sound where it is.
    void Pause();
    /// Continues a paused sound from where it was paused.
    void Resume();
    /// True while the clip sounds: from Play until Stop, Pause or (unless looping) its end.
    bool IsPlaying() const { return State() == VoiceState::Playing; }
    bool IsPaused() const { return State() == VoiceState::Paused; }
    VoiceState State() const;
    /// Position in the clip, seconds.
    double Position() const;

    static void DeclareFields(FieldList<AudioChannel>& f);

private:
    /// The device and this channel's voice on it (made, or remade after a device change, with
    /// the channel's settings); nullptr once the channel or its World is gone.
    AudioDevice* Voice(AudioDevice::VoiceId& id) const;

    std::string clipPath_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    std::shared_ptr<const SoundClip> clip_;
    mutable AudioDevice::VoiceId voice_ = 0;
    mutable int generation_ = 0;
};

/// Registers AudioChannel under that name.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace eng
