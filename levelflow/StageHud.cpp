/*
 * Shows the stage number and coin total when a level starts, then saves coins as they arrive and a
 * better star result once the score is on screen. Stored numbers are clamped as they are read, so
 * a broken value does not reach the display or the sums.
 */
#include "levelflow/StageHud.h"

#include <limits>
#include <string>

#include "framework/GlobalPlayerPrefKey.h"
#include "levelflow/LevelStage.h"
#include "platform/scene/SceneNode.h"
#include "platform/serialize/ComponentRegistry.h"

namespace {
std::string StarsKey(int stage) {
    return GlobalPlayerPrefKey::StageStarsPrefix + std::to_string(stage);
}
}  // namespace

int StageHud::BestStars(eng::PrefsStore& prefs, int stage) {
    const int stars = prefs.GetInt(StarsKey(stage), 0);
    // A stored 5 reads as 3 and a stored -2 as 0.
    return stars < 0 ? 0 : stars > 3 ? 3 : stars;
}

int StageHud::TotalCoins(eng::PrefsStore& prefs) {
    const int coins = prefs.GetInt(GlobalPlayerPrefKey::TotalCoins, 0);
    return coins < 0 ? 0 : coins;
}

void StageHud::Start() {
    // Kept for the whole level: Next stores the following number, yet stars must still go to the
    // stage played.
    stage_ = LevelStage::CurrentStage();
    if (eng::TextLabel* label = _stageLabel.TryGet())
        label->text = "Stage " + std::to_string(stage_);
    if (CoinCounter* counter = _coinCounter.TryGet()) counter->SetShownBefore(TotalCoins(Prefs()));
    if (CoinEffectView* coins = _coinEffectView.TryGet())
        coins->OnCoinArrived().Subscribe(*this, [this](const auto&) {
            // Read anew for each coin, so those that landed stay saved if the level is left early.
            const int total = TotalCoins(Prefs());
            if (total < std::numeric_limits<int>::max())
                Prefs().SetInt(GlobalPlayerPrefKey::TotalCoins, total + 1);
        });
}

void StageHud::LateUpdate() {
    Brisk::SortPuzzle::ClearScore* score = _clearScore.TryGet();
    if (!score || !score->Node().ActiveInHierarchy()) return;
    // This runs every frame while the score is active; writing only a higher result avoids
    // repeated writes and keeps an earlier 3 from becoming 2.
    if (score->Stars() > BestStars(Prefs(), stage_))
        Prefs().SetInt(StarsKey(stage_), score->Stars());
}

void StageHud::DeclareFields(eng::FieldList<StageHud>& f) {
    f.Add("_stageLabel", &StageHud::_stageLabel);
    f.Add("_coinCounter", &StageHud::_coinCounter);
    f.Add("_coinEffectView", &StageHud::_coinEffectView);
    f.Add("_clearScore", &StageHud::_clearScore);
}
