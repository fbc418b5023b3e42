/*
 * Keeps a set of named holders and turns its changes between empty and non-empty into one pause
 * and one resume. Hold and Release edit the set; Begin and End do the work on time scale, audio
 * channels and listeners. Begin saves what End needs to put back, so the two must alternate.
 */
#include "feedback/GamePause.h"

#include "framework/ZKAudioManager.h"

void GamePause::Hold(const std::string& holder) {
    // Read before the insert, so that a second holder does not run Begin again and save the time
    // scale 0 as the one to restore.
    const bool was = Paused();
    holders_.insert(holder);
    if (!was) Begin();
}

void GamePause::Release(const std::string& holder) {
    // With "application" and a panel both holding, the first release stops here and the second
    // reaches End.
    if (!holders_.erase(holder) || Paused()) return;
    End();
}

void GamePause::Awake() {
    ZKSingletonBehaviour<GamePause>::Awake();
    // A duplicate instance is not I() and must not take a hold of its own.
    if (I() == this && GetWorld().ApplicationPaused()) Hold(kApplication);
}

void GamePause::OnApplicationPause(bool paused) {
    paused ? Hold(kApplication) : Release(kApplication);
}

void GamePause::OnDestroy() {
    if (!Paused()) return;
    // Emptied before End publishes, so listeners that ask GamePaused() already get false.
    holders_.clear();
    End();
}

void GamePause::Begin() {
    eng::World& world = GetWorld();
    timeScaleBefore_ = world.GetTime().timeScale;
    world.SetTimeScale(0);
    pausedSe_ = pausedBgm_ = false;
    if (ZKAudioManager* audio = ZKAudioManager::I()) {
        if (eng::AudioChannel* se = audio->SESource(); se && se->IsPlaying()) {
            se->Pause();
            pausedSe_ = true;
        }
        if (eng::AudioChannel* bgm = audio->BgmSource(); bgm && bgm->IsPlaying()) {
            bgm->Pause();
            pausedBgm_ = true;
        }
    }
    onPauseChanged_.Publish(true);
}

void GamePause::End() {
    GetWorld().SetTimeScale(timeScaleBefore_);
    // Only what the pause itself paused goes on; a channel stopped meanwhile (its switch
    // turned off in the settings) stays stopped, as Resume leaves any other state alone.
    if (ZKAudioManager* audio = ZKAudioManager::I()) {
        if (eng::AudioChannel* se = audio->SESource(); se && pausedSe_) se->Resume();
        if (eng::AudioChannel* bgm = audio->BgmSource(); bgm && pausedBgm_) bgm->Resume();
    }
    pausedSe_ = pausedBgm_ = false;
    onPauseChanged_.Publish(false);
}
