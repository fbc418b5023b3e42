#pragma once
// The manager that runs the application's start-up and resume steps: it connects the
// install-attribution SDK (at start and on every return from the background), sets the frame
// rate to 60 and switches the engine's log off one frame after start, and keeps the stage
// number in the PrefsStore. It also owns the elapsed-time utility (ZKTimer).

#include <memory>

#include "framework/ZKSingletonBehaviour.h"
#include "framework/ZKTimer.h"
#include "platform/flow/AsyncTask.h"
#include "platform/storage/PrefsStore.h"

class ZKGameManager : public ZKSingletonBehaviour<ZKGameManager> {
public:
    /// Frame rate asked of the backend by the start-up routine.
    static constexpr int kTargetFrameRate = 60;

    /// Before its first frame: creates the timer, connects the attribution SDK and starts
    /// the start-up routine (whose settings land one frame later).
    void Start() override;
    /// A return from the background (paused == false) connects the attribution SDK again.
    void OnApplicationPause(bool paused) override;

    /// The stage number stored under GlobalPlayerPrefKey::CurrentStageNum, 1 when absent.
    /// Every read goes to the store; nothing is cached here.
    int CurrentStageNum() const;
    /// Stores the stage number (written to the prefs file at once).
    void SetCurrentStageNum(int stage);

    /// Seconds of game time since the previous query (see ZKTimer). Valid from Start on;
    /// 0 before the timer exists.
    float GetElapsedGameTime();
    /// The timer, created in Start; nullptr before.
    ::ZKTimer* ZKTimer() const { return timer_.get(); }

    /// The start-up routine: waits one frame, then sets the frame rate and switches the
    /// engine's log output off for good. Only Start launches it. Ends early, doing nothing,
    /// if the manager is destroyed while it waits.
    eng::AsyncTask InitGameSettings();
    /// Does nothing (kept for levels that call it).
    void Init() {}

    /// The store the stage number lives in: PrefsStore::Default() unless set (tests). The
    /// store must outlive the manager's use of it.
    void SetPrefsStore(eng::PrefsStore* store) { prefs_ = store; }

    static void DeclareFields(eng::FieldList<ZKGameManager>& f);

private:
    /// The resume routine: connects the attribution SDK at once and ends.
    eng::AsyncTask OnResume();
    /// Obtains the attribution client for the app's key and connects it; a failure of the
    /// SDK is not the game's concern and is swallowed.
    void ConnectAttribution();
    eng::PrefsStore& Prefs() const;
#if defined(SP_EDITOR)
    /// Editor builds only: the editor's time-scale setup (leaves the time scale as it is).
    void InitDebugTimeScale() {}
#endif

    std::unique_ptr<::ZKTimer> timer_;
    eng::PrefsStore* prefs_ = nullptr;
};
