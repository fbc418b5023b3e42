#pragma once
// The level's stage: which stage this load plays (ZKGameManager's stage number), the board
// the ramp deals for it (StageDeal.h) on the jars it uses (JarLayout.h), its customer orders
// and its opening; the stage number advancing when Next is pressed on the clear popup; and
// the level's moments published on LevelFlowEvents.
//
// It is the level's deal source (puzzle/DealSource.h): the presenter asks it for the board at
// the start of its own Start, so the presenter builds the stage's board whichever of the two
// components the scene places first. The deal is made once, by whichever comes first: this
// component's Start or the presenter's question. When the board is fixed from outside (the
// harness's --deal, which turns the presenter's random deal off, or a --seed, see
// KeepSceneBoard) the scene's own jars, orders and opening stay as they are and only the
// moments and the stage number work as usual.
//
// A stored stage out of range (a broken or edited prefs file, the web page's setStage) is read
// as the nearest valid stage; the level that reads one says so once in the log and stores the
// stage it plays in its place, so the file never keeps it.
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
#include "puzzle/DealSource.h"
#include "puzzle/InGamePresenter.h"

class LevelStage : public eng::Component, public Brisk::SortPuzzle::IDealSource {
public:
    /// Deals the stage's board (DealBoard) unless the presenter asked for it already, and
    /// listens to Next.
    void Start() override;
    /// Reads the stage and deals its board, once per level: the presenter's question. Throws
    /// BoardConfigurationError naming the ramp file and the stage when the ramp asks for more
    /// than the scene holds.
    void DealBoard() override;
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

    /// The stored stage number (ZKGameManager's, or the default store's without one), read as
    /// the nearest valid stage (a broken or edited file may hold any number).
    static int CurrentStage();
    /// Stores `stage` as the current stage number, the nearest valid stage for one out of
    /// range: a stage below 1 is never stored.
    static void StoreStage(int stage);
    /// Stages run from 1 up: the nearest of them to `stage`.
    static int NearestValidStage(int stage) { return stage < 1 ? 1 : stage; }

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
    bool dealt_ = false;  ///< DealBoard ran (the stage is read, the board dealt or kept)
    bool keepSceneBoard_ = false;
    bool startPublished_ = false;
    bool nextPressed_ = false;
    bool clearPublished_ = false;
    std::optional<StageDeal> deal_;
};
