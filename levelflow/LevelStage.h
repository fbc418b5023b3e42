#pragma once
// The level's stage: which stage this load plays (ZKGameManager's stage number), the board
// the ramp deals for it (StageDeal.h) on the jars it uses (JarLayout.h), its customer orders
// and its opening; the stage number advancing when Next is pressed on the clear popup; and
// the level's moments published on LevelFlowEvents.
//
// It runs its Start before the game presenter's (its node comes first in the scene), so the
// presenter builds the stage's board. When the board is fixed from outside (the harness's
// --deal, which turns the presenter's random deal off, or a --seed, see KeepSceneBoard) the
// scene's own jars, orders and opening stay as they are and only the moments and the stage
// number work as usual.
//
// Moments (LevelFlowEvents): OnLevelStarted in the first frame's update, after every Start
// (the board is dealt, the opening has not played); OnLevelRetried when R is pressed (the
// Restart button presses it), before the reload; OnLevelCleared when the clear popup shows;
// OnNextPressed when Next is clicked, before the stage number advances.

#include <memory>
#include <optional>

#include "board/InGameRootView.h"
#include "customers/PeopleEffectPresenter.h"
#include "levelflow/JarLayout.h"
#include "levelflow/Ramp.h"
#include "levelflow/StageDeal.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/Button.h"
#include "puzzle/InGamePresenter.h"

class LevelStage : public eng::Component {
public:
    /// Reads the stage, deals its board (throws BoardConfigurationError naming the ramp file
    /// and the stage when the ramp asks for more than the scene holds) and listens to Next.
    void Start() override;
    /// Publishes the start in the first frame; R publishes a retry.
    void Update() override;

    /// The stage this level plays (1 and up).
    int Stage() const { return stage_; }
    /// The stage's deal, or nothing when the board was fixed from outside.
    const std::optional<StageDeal>& Deal() const { return deal_; }
    /// Keeps the scene's board (its random deal from the World's seed, its jars, orders and
    /// opening) instead of the stage's; counts only before Start. The harness calls it for a
    /// given --seed.
    void KeepSceneBoard() { keepSceneBoard_ = true; }
    /// Replaces the ramp; counts only before Start (tests and tools).
    void SetRamp(std::shared_ptr<const RampAsset> ramp) { _ramp = std::move(ramp); }

    /// The stored stage number (ZKGameManager's, or the default store's without one), 1 for
    /// anything below 1.
    static int CurrentStage();
    /// Stores `stage` as the current stage number.
    static void StoreStage(int stage);

    static void DeclareFields(eng::FieldList<LevelStage>& f);

private:
    void DealTheStage();
    void ListenToTheLevel();

    std::shared_ptr<const RampAsset> _ramp;
    eng::Handle<Brisk::SortPuzzle::InGamePresenter> _inGamePresenter;
    eng::Handle<InGameRootView> _rootView;
    eng::Handle<JarLayout> _jarLayout;
    eng::Handle<PeopleEffectPresenter> _peopleEffectPresenter;
    eng::Handle<Brisk::SortPuzzle::InGameStartEffectView> _cannonEffect;
    eng::Handle<Brisk::SortPuzzle::InGameStartEffectView> _dropInEffect;
    eng::Handle<eng::SceneNode> _cannon;
    eng::Handle<eng::Button> _nextButton;

    int stage_ = 1;
    bool keepSceneBoard_ = false;
    bool startPublished_ = false;
    bool nextPressed_ = false;
    bool clearPublished_ = false;
    std::optional<StageDeal> deal_;
};
