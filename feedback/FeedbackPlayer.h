#pragma once
// The one way the game's feedback reaches the player: sound effects through ZKAudioManager
// and haptic pulses through ZKVibrateManager, each only while its switch (FeedbackSettings)
// is on and the game is not paused (GamePause), and the looping music while the music switch
// is on. Switches apply at once: sound off cuts the effect that plays, music off stops the
// music, music on starts it (after the pause, when paused). Persistent; it counts what it
// played for the QA report.

#include <map>
#include <string>

#include "framework/IVibrate.h"
#include "framework/ZKSingletonBehaviour.h"

class FeedbackPlayer : public ZKSingletonBehaviour<FeedbackPlayer> {
public:
    /// Follows the switches and the pause from now on and starts the music when it is on.
    void Start() override;

    /// Plays the sound effect `seName` (a GlobalAudioPath::SE name); returns whether it was
    /// let through (sound on, not paused, an audio manager present).
    bool PlaySound(const std::string& seName);
    /// One haptic pulse; returns whether it was let through (haptics on, not paused, a
    /// vibrate manager present).
    bool Pulse(VibrateType type);

    /// The music played while the switch is on (scene field "_music"; "" for none).
    const std::string& Music() const { return _music; }
    /// Whether the music channel is playing now.
    bool MusicPlaying() const;

    /// Sounds let through so far, by name, and pulses by kind ("heavy", "medium",
    /// "selection"), over every level of this run.
    const std::map<std::string, int>& SoundCounts() const { return sounds_; }
    const std::map<std::string, int>& PulseCounts() const { return pulses_; }
    static const char* PulseName(VibrateType type);

    static void DeclareFields(eng::FieldList<FeedbackPlayer>& f);

private:
    /// Music on and not paused: the music plays (not restarted when it already does);
    /// music off: stopped.
    void FollowMusic();

    std::string _music;
    std::map<std::string, int> sounds_, pulses_;
};
