/*
 * Passes sound and haptic requests on to the audio and vibrate managers when the matching switch
 * is on and the game is not paused, and keeps the background music in step with the same two
 * conditions. Start subscribes to the switches and the pause, and both lead to FollowMusic, which
 * works out what the music should do from the current state instead of from the event. PlaySound
 * and Pulse test their conditions at the moment of the call, so a refused request is dropped, not
 * queued.
 */
#include "feedback/FeedbackPlayer.h"

#include "feedback/FeedbackSettings.h"
#include "feedback/GamePause.h"
#include "framework/ZKAudioManager.h"
#include "framework/ZKVibrateManager.h"

namespace {
bool SwitchOn(FeedbackSettings::Switch s) {
    FeedbackSettings* settings = FeedbackSettings::I();
    return !settings || settings->IsOn(s);  // no settings in the scene: nothing is switched off
}
}  // namespace

// The settings and the pause are looked up once, here, so they must exist by now for their later
// changes to be followed.
void FeedbackPlayer::Start() {
    ZKSingletonBehaviour<FeedbackPlayer>::Start();
    if (FeedbackSettings* settings = FeedbackSettings::I())
        settings->OnChanged().Subscribe(*this, [this](FeedbackSettings::Switch s) {
            // The switch is published after the store holds its new value, so SwitchOn already
            // reads the new state in these handlers.
            if (s == FeedbackSettings::Switch::Music) FollowMusic();
            if (s == FeedbackSettings::Switch::Sound && !SwitchOn(s))
                if (ZKAudioManager* audio = ZKAudioManager::I()) audio->StopSE();
        });
    if (GamePause* pause = GamePause::I())
        pause->OnPauseChanged().Subscribe(*this, [this](bool paused) {
            // Music switched on during a pause was held back by FollowMusic; the end of the pause
            // is where it starts.
            if (!paused) FollowMusic();
        });
    FollowMusic();
}

bool FeedbackPlayer::PlaySound(const std::string& seName) {
    ZKAudioManager* audio = ZKAudioManager::I();
    if (!audio || GamePause::GamePaused() || !SwitchOn(FeedbackSettings::Switch::Sound))
        return false;
    audio->PlaySE(seName);
    // Counted after the tests above, so muted or paused requests leave the totals alone.
    ++sounds_[seName];
    return true;
}

bool FeedbackPlayer::Pulse(VibrateType type) {
    ZKVibrateManager* vibrate = ZKVibrateManager::I();
    if (!vibrate || GamePause::GamePaused() || !SwitchOn(FeedbackSettings::Switch::Haptics))
        return false;
    vibrate->Vibrate(type);
    ++pulses_[PulseName(type)];
    return true;
}

bool FeedbackPlayer::MusicPlaying() const {
    ZKAudioManager* audio = ZKAudioManager::I();
    return audio && audio->IsBGMPlaying();
}

const char* FeedbackPlayer::PulseName(VibrateType type) {
    switch (type) {
        case VibrateType::Heavy:
            return "heavy";
        case VibrateType::Medium:
            return "medium";
        default:
            return "selection";
    }
}

// The switch is tested before the pause: music turned off in the settings panel, which itself
// pauses the game, stops at once instead of staying held.
void FeedbackPlayer::FollowMusic() {
    ZKAudioManager* audio = ZKAudioManager::I();
    if (!audio || _music.empty()) return;
    if (!SwitchOn(FeedbackSettings::Switch::Music)) {
        audio->StopBGM();
        return;
    }
    // While paused the pause holds the music where it was; its end calls this again.
    if (GamePause::GamePaused()) return;
    audio->PlayBGM(_music, true);
}

void FeedbackPlayer::DeclareFields(eng::FieldList<FeedbackPlayer>& f) {
    DeclareSingletonFields(f);
    f.Add("_music", &FeedbackPlayer::_music);
}
