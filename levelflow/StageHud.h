#pragma once
// The level's progress on screen and in the prefs: the stage number in the header ("Stage 7"),
// the player's total coins on the coin counter (kept under GlobalPlayerPrefKey::TotalCoins,
// one more for every coin that arrives), and the best stars of each stage (kept under
// StageStarsPrefix + stage; a worse clear never lowers them). The stars are those of the clear
// popup's score, stored while the popup shows, so a par found late still counts.

#include "customers/CoinCounter.h"
#include "customers/CoinEffectView.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/TextLabel.h"
#include "puzzle/assist/ClearScore.h"

class StageHud : public eng::Component {
public:
    /// Shows the stage and the total, and counts arriving coins for this component's lifetime.
    void Start() override;
    /// Keeps the stage's best stars while the clear popup shows.
    void LateUpdate() override;

    /// Stored best stars of `stage` (0 to 3; 0 when never cleared).
    static int BestStars(eng::PrefsStore& prefs, int stage);
    /// Stored total coins (0 and up).
    static int TotalCoins(eng::PrefsStore& prefs);

    /// The store progress goes to: PrefsStore::Default() unless set (tests). It must outlive
    /// this component.
    void SetPrefsStore(eng::PrefsStore* store) { prefs_ = store; }

    static void DeclareFields(eng::FieldList<StageHud>& f);

private:
    eng::PrefsStore& Prefs() const { return prefs_ ? *prefs_ : eng::PrefsStore::Default(); }

    eng::Handle<eng::TextLabel> _stageLabel;
    eng::Handle<CoinCounter> _coinCounter;
    eng::Handle<CoinEffectView> _coinEffectView;
    eng::Handle<Brisk::SortPuzzle::ClearScore> _clearScore;

    eng::PrefsStore* prefs_ = nullptr;
    int stage_ = 1;
};
