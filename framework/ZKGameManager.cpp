/*
 * Handles application start and resume, and gives access to the stage number and elapsed time.
 * Start creates the timer, connects attribution and launches a detached routine that finishes a
 * frame later; a return from the background only connects again. Stage reads and writes go
 * straight to the store that Prefs picks.
 */
#include "framework/ZKGameManager.h"

#include "framework/GlobalPlayerPrefKey.h"
#include "framework/GlobalWord.h"
#include "platform/attribution/AttributionService.h"
#include "platform/core/Log.h"
#include "platform/serialize/ComponentRegistry.h"

void ZKGameManager::Start() {
    ZKSingletonBehaviour<ZKGameManager>::Start();
    timer_ = std::make_unique<::ZKTimer>();
    ConnectAttribution();
    InitGameSettings().Forget();
}

void ZKGameManager::OnApplicationPause(bool paused) {
    if (paused) return;
    OnResume().Forget();
}

eng::AsyncTask ZKGameManager::InitGameSettings() {
    // The manager may be destroyed during the wait, so the routine resumes through a handle and
    // not through `this`.
    eng::Handle<ZKGameManager> self(this);
    co_await eng::NextFrame();
    ZKGameManager* manager = self.TryGet();
    if (!manager) co_return;  // the routine lives and dies with its manager
    manager->GetWorld().SetTargetFrameRate(kTargetFrameRate);
    eng::Log::SetEnabled(false);
}

eng::AsyncTask ZKGameManager::OnResume() {
    ConnectAttribution();
    co_return;
}

// The service lookup is inside the try too, so a std::exception from any step ends here and Start
// still reaches InitGameSettings.
void ZKGameManager::ConnectAttribution() {
    try {
        auto& sdk = GetWorld().Service<eng::AttributionService>().Sdk();
        if (auto client = sdk.GetClient(GlobalWord::ATTRIBUTION_API_KEY)) client->Connect();
    } catch (const std::exception&) {
        // An outside SDK that fails to connect must not stop the game's start-up.
    }
}

// Chosen on each call, so SetPrefsStore takes effect at the next read or write.
eng::PrefsStore& ZKGameManager::Prefs() const {
    return prefs_ ? *prefs_ : eng::PrefsStore::Default();
}

int ZKGameManager::CurrentStageNum() const {
    return Prefs().GetInt(GlobalPlayerPrefKey::CurrentStageNum, 1);
}

void ZKGameManager::SetCurrentStageNum(int stage) {
    Prefs().SetInt(GlobalPlayerPrefKey::CurrentStageNum, stage);
}

float ZKGameManager::GetElapsedGameTime() {
    return timer_ ? timer_->GetElapsedGameTime() : 0.0f;
}

void ZKGameManager::DeclareFields(eng::FieldList<ZKGameManager>& f) {
    DeclareSingletonFields(f);
}
