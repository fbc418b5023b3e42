#pragma once
// The game's sound player: one channel for sound effects and one for music, each with its
// own volume. Sounds are loaded by name from the "SE" and "BGM" folders of the shipped assets
// (names in GlobalAudioPath). Volumes start at 1 with every launch and are kept in memory only.

#include <string>

#include "framework/ZKResourceCommon.h"
#include "framework/ZKSingletonBehaviour.h"
#include "platform/audio/AudioChannel.h"

class ZKAudioManager : public ZKSingletonBehaviour<ZKAudioManager> {
public:
    /// The sound-effect channel (set in the scene; none when it is not).
    eng::AudioChannel* SESource() const { return seSource.TryGet(); }
    /// The music channel (set in the scene; none when it is not).
    eng::AudioChannel* BgmSource() const { return bgmSource.TryGet(); }
    float SeVolume() const { return SeVolume_; }
    float BgmVolume() const { return BgmVolume_; }

    /// Plays the effect "SE/<seName>" from its start on the one effect channel (cutting off the
    /// effect that plays). An effect that is not found is skipped and the channel left as it is.
    void PlaySE(const std::string& seName, bool isLoop = false);
    /// Stops the effect channel; its clip stays.
    void StopSE();
    /// Sets SeVolume and the effect channel's volume at once (a playing effect too). Not
    /// clamped here; the channel holds volumes to 0..1.
    void SetSEVolume(float Volume);

    /// Starts the music "BGM/<name>" from its start. When the channel already holds a clip of
    /// that name, returns false and leaves the music as it is (it is not restarted). Otherwise
    /// the channel gets the loaded clip (none when it is missing), BgmVolume and `isLoop`, and
    /// plays; returns true when music was started, false when no music was found (the channel
    /// is then left empty and silent).
    bool PlayBGM(const std::string& name, bool isLoop = false,
                 AssetLoadType loadType = AssetLoadType::Builtin);
    /// Stops the music and takes its clip off the channel (so the same name starts again).
    void StopBGM();
    /// Pauses the music where it is.
    void PauseBGM();
    /// Continues paused music from where it was paused.
    void UnPauseBGM();
    /// Whether the music channel is playing.
    bool IsBGMPlaying() const;
    /// Sets BgmVolume and the music channel's volume at once.
    void SetBgmVolume(float Volume);

    static void DeclareFields(eng::FieldList<ZKAudioManager>& f);

private:
    eng::Handle<eng::AudioChannel> seSource;
    eng::Handle<eng::AudioChannel> bgmSource;
    float SeVolume_ = 1.0f;
    float BgmVolume_ = 1.0f;
};
