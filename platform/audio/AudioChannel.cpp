/*
 * Forwards a scene component's playback to one voice on the World's audio device. Setters store
 * their value first and then go through Voice, which makes the voice on demand and remakes it
 * after a device change from those stored values. When no device can be reached, setters still
 * update the fields, playback calls do nothing and queries return defaults.
 */
#include "platform/audio/AudioChannel.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

AudioDevice* AudioChannel::Voice(AudioDevice::VoiceId& id) const {
    // Every call looks the service up again: a channel may outlive its World through a Ref.
    if (IsDestroyed() || !World::HasCurrent()) return nullptr;
    AudioService& service = World::Current().Service<AudioService>();
    AudioDevice& device = service.Device();
    // A voice id means something only on the device that made it. After a device swap the
    // generations differ, say 1 here against 2 in the service, so the old id is dropped and a new
    // voice gets the stored clip, volume and loop flag. It does not resume what was playing.
    if (voice_ == 0 || generation_ != service.Generation()) {
        voice_ = device.CreateVoice();
        generation_ = service.Generation();
        device.SetClip(voice_, clip_);
        device.SetVolume(voice_, volume_);
        device.SetLoop(voice_, loop_);
    }
    id = voice_;
    return &device;
}

void AudioChannel::Awake() {
    SetVolume(volume_);  // scene values are clamped like any other
    if (!clipPath_.empty()) {
        auto clip = SoundClip::Load(ResourceStore::Default(), clipPath_);
        if (!clip)
            Log::Warning("AudioChannel on \"" + Node().Name() + "\": no sound at \"" + clipPath_ +
                         "\"");
        // After a failed load this passes null, which leaves the channel without a clip.
        SetClip(std::move(clip));
    }
    // Comes last, because Play needs the clip already on the voice.
    if (playOnAwake_) Play();
}

void AudioChannel::OnDestroy() {
    if (voice_ == 0 || !World::HasCurrent()) return;
    // The voice is destroyed only if the device is still the one that made it; on a newer device
    // the same id could belong to another channel.
    if (auto* service = World::Current().FindService<AudioService>())
        if (service->Generation() == generation_) service->Device().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioChannel::SetClip(std::shared_ptr<const SoundClip> clip) {
    clip_ = std::move(clip);
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) d->SetClip(id, clip_);
}

void AudioChannel::SetVolume(float volume) {
    // Written as a negated test because comparisons with NaN are false: NaN and -2 both become 0,
    // and 1.5 becomes 1.
    volume_ = !(volume > 0) ? 0 : (volume > 1 ? 1 : volume);
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) d->SetVolume(id, volume_);
}

void AudioChannel::SetLoop(bool loop) {
    loop_ = loop;
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) d->SetLoop(id, loop_);
}

void AudioChannel::Play() {
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) d->Play(id);
}

void AudioChannel::Stop() {
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) d->Stop(id);
}

void AudioChannel::Pause() {
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) d->Pause(id);
}

void AudioChannel::Resume() {
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) d->Resume(id);
}

VoiceState AudioChannel::State() const {
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) return d->State(id);
    return VoiceState::Stopped;
}

double AudioChannel::Position() const {
    AudioDevice::VoiceId id;
    if (AudioDevice* d = Voice(id)) return d->Position(id);
    return 0;
}

void AudioChannel::DeclareFields(FieldList<AudioChannel>& f) {
    // These bind to the members and not to the setters, so it is Awake that clamps the volume and
    // loads the clip from its path.
    f.Add("clip", &AudioChannel::clipPath_);
    f.Add("volume", &AudioChannel::volume_);
    f.Add("loop", &AudioChannel::loop_);
    f.Add("playOnAwake", &AudioChannel::playOnAwake_);
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioChannel>("AudioChannel");
}

}  // namespace eng
