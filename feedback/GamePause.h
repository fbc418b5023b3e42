#pragma once
// The game's pause: while anything holds it (the application in the background or a hidden
// tab, the settings panel, ...) game time stands still and the sound is paused where it is.
// Each holder names itself; the pause ends when the last one lets go, and time and the sounds
// it paused go on from where they were. Persistent: a hold survives a reload of the level.
// It needs nothing of the level but the audio manager, so a lower layer (a full-screen ad)
// could take it over if it had to pause too.

#include <set>
#include <string>

#include "framework/ZKSingletonBehaviour.h"
#include "platform/flow/EventStream.h"
#include "platform/serialize/ComponentRegistry.h"

class GamePause : public ZKSingletonBehaviour<GamePause> {
public:
    /// The holder name the application's own pause uses (OnApplicationPause).
    static constexpr const char* kApplication = "application";

    /// Pauses for `holder` (holding twice under one name is one hold). The first hold sets
    /// the World's time scale to 0 and pauses the playing sound effect and music.
    void Hold(const std::string& holder);
    /// Ends `holder`'s hold; an unknown name does nothing. The last release gives the time
    /// scale back and resumes what the pause paused (nothing it did not pause).
    void Release(const std::string& holder);
    bool Paused() const { return !holders_.empty(); }
    bool HeldBy(const std::string& holder) const { return holders_.count(holder) != 0; }

    /// Whether the World's pause (if any) holds now.
    static bool GamePaused() {
        GamePause* pause = I();
        return pause && pause->Paused();
    }

    /// true when the pause begins, false when it ends (after time and sound are back).
    eng::EventStream<bool>& OnPauseChanged() { return onPauseChanged_; }

    /// The singleton's duplicate handling; a game that starts in the background (a tab opened
    /// hidden) starts paused.
    void Awake() override;
    /// The application going to the background (or a hidden tab) holds the pause; coming
    /// back releases it.
    void OnApplicationPause(bool paused) override;
    /// A pause manager that goes gives time and sound back.
    void OnDestroy() override;

    static void DeclareFields(eng::FieldList<GamePause>& f) { DeclareSingletonFields(f); }

private:
    void Begin();
    void End();

    std::set<std::string> holders_;
    float timeScaleBefore_ = 1;
    bool pausedSe_ = false, pausedBgm_ = false;
    eng::EventStream<bool> onPauseChanged_;
};
