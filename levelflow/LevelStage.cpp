/*
 * Turns the stored stage number into a playable board and reports the level's moments. The number
 * is clamped, its ramp entry is checked against the scene and dealt, and the result is handed to
 * the jars, the orders and the start effects. After that the clear popup, the Next button and the
 * R key drive the events. All of this shares stage_, so the deal has to run before a moment is
 * published.
 */
#include "levelflow/LevelStage.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/GlobalPlayerPrefKey.h"
#include "framework/ZKGameManager.h"
#include "framework/ZKPopupManager.h"
#include "levelflow/LevelFlowEvents.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/storage/PrefsStore.h"
#include "puzzle/GlobalInspector.h"

using Brisk::SortPuzzle::BoardConfigurationError;
using Brisk::SortPuzzle::GlobalInspector;

namespace {

/// The stage number as stored, in range or not.
int StoredStage() {
    // The manager's number wins when there is a manager; the prefs store is the fallback, with
    // stage 1 for a missing key.
    if (ZKGameManager* gm = ZKGameManager::I()) return gm->CurrentStageNum();
    return eng::PrefsStore::Default().GetInt(GlobalPlayerPrefKey::CurrentStageNum, 1);
}

}  // namespace

int LevelStage::CurrentStage() {
    return NearestValidStage(StoredStage());
}

void LevelStage::StoreStage(int stage) {
    stage = NearestValidStage(stage);
    // Picks the owner by the same test as StoredStage, so reading and writing go to the same
    // place.
    if (ZKGameManager* gm = ZKGameManager::I())
        gm->SetCurrentStageNum(stage);
    else
        eng::PrefsStore::Default().SetInt(GlobalPlayerPrefKey::CurrentStageNum, stage);
}

void LevelStage::Start() {
    DealBoard();
    ListenToTheLevel();
}

void LevelStage::DealBoard() {
    // The flag goes up before the work, so a deal that throws is not tried again by the second
    // caller.
    if (dealt_) return;
    dealt_ = true;
    const int stored = StoredStage();
    stage_ = NearestValidStage(stored);
    // A stored -4 gives stage_ 1, one warning and a 1 written back, so the next load finds nothing
    // to correct.
    if (stored != stage_) {
        eng::Log::Warning("the stored stage " + std::to_string(stored) +
                          " is out of range: stage " + std::to_string(stage_) +
                          " is played and stored in its place");
        StoreStage(stage_);
    }
    // Without a presenter the scene's board stays as well, which is why DealTheStage can use
    // _inGamePresenter unchecked.
    Brisk::SortPuzzle::InGamePresenter* presenter = _inGamePresenter.TryGet();
    // A board fixed from outside (--deal turned the random deal off) or asked to stay.
    if (presenter && presenter->IsRandomize() && !keepSceneBoard_) DealTheStage();
}

void LevelStage::DealTheStage() {
    const std::string scene = "scene \"" + GetWorld().ActiveSceneName() + "\"";
    // Everything that can be refused is checked or dealt before the scene is touched, so an error
    // from these steps leaves jars, orders and effects as they were.
    if (!_ramp) throw BoardConfigurationError(scene + ": LevelStage has no _ramp");
    InGameRootView* root = _rootView.TryGet();
    if (!root) throw BoardConfigurationError(scene + ": LevelStage has no _rootView");
    const GlobalInspector& tuning = GlobalInspector::Values();
    RampLimits limits;
    limits.looks = static_cast<int>(tuning.PieceViewModels.size());
    limits.jars = static_cast<int>(root->Containers.size());
    // The whole ramp is checked, not just this stage's entry: a late entry too big for the scene
    // already stops stage 1.
    if (std::string e = CheckRampLimits(_ramp->ramp, limits); !e.empty())
        throw BoardConfigurationError(_ramp->displayName + ": " + e + " (" + scene + ")");

    const RampStage& entry = _ramp->ramp.ForStage(stage_);
    // Puts the ramp file's name in front of the message and rethrows it as the board's own error
    // type.
    try {
        deal_ = DealStage(stage_, entry, tuning.MaxPieceCount);
    } catch (const std::runtime_error& e) {
        throw BoardConfigurationError(_ramp->displayName + ": " + e.what());
    }

    // Has to come before the ids are written, because it cuts root->Containers down to the jars in
    // play.
    if (JarLayout* layout = _jarLayout.TryGet()) {
        layout->Arrange(entry.Jars());
    } else {
        // Without a layout the first jars play where the scene put them, the rest hide.
        for (size_t i = static_cast<size_t>(entry.Jars()); i < root->Containers.size(); ++i)
            if (PieceContainerView* jar = root->ContainerView(i)) jar->Node().SetActive(false);
        root->Containers.resize(static_cast<size_t>(entry.Jars()));
    }
    // Index i is both the jar's place and the stack's number. With 3 types and 2 spares, jars 0 to
    // 2 get full stacks and jars 3 and 4 empty ones.
    for (size_t i = 0; i < root->Containers.size(); ++i)
        if (PieceContainerView* jar = root->ContainerView(i))
            jar->InitPieceIds = deal_->board.Stack(static_cast<int>(i));
    // Turns off the presenter's random deal so the ids just written are the ones played.
    _inGamePresenter->SetRandomize(false);

    if (PeopleEffectPresenter* people = _peopleEffectPresenter.TryGet())
        people->SetOrderIds(deal_->orders);

    // The order matters: the cannon sets the jars in place before pieces can drop into them.
    // Cannon queues both effects, drop-in one, and none leaves the list empty.
    std::vector<eng::Handle<Brisk::SortPuzzle::InGameStartEffectView>> effects;
    if (entry.opening == RampOpening::Cannon && _cannonEffect) effects.push_back(_cannonEffect);
    if (entry.opening != RampOpening::None && _dropInEffect) effects.push_back(_dropInEffect);
    root->SetStartEffectViews(std::move(effects));
    if (eng::SceneNode* cannon = _cannon.TryGet())
        cannon->SetActive(entry.opening == RampOpening::Cannon);
}

void LevelStage::ListenToTheLevel() {
    // AddListener is given no owner, unlike Subscribe, so the click handler holds a handle and
    // does nothing once this component is gone.
    eng::Handle<LevelStage> self(this);
    if (ZKPopupManager* popups = ZKPopupManager::I())
        popups->OnClearPopupShown().Subscribe(*this, [this] {
            // Every landing on a clear board asks for the popup again: one clear per level.
            if (clearPublished_) return;
            clearPublished_ = true;
            if (LevelFlowEvents* events = LevelFlowEvents::I())
                events->OnLevelCleared().Publish(stage_);
        });
    if (eng::Button* next = _nextButton.TryGet())
        next->AddListener([self] {
            LevelStage* me = self.TryGet();
            // One advance per level, however often Next is clicked before the reload.
            if (!me || me->nextPressed_) return;
            me->nextPressed_ = true;
            if (LevelFlowEvents* events = LevelFlowEvents::I())
                events->OnNextPressed().Publish(me->stage_);
            // Adding 1 to the largest int would overflow, so that number stays. Otherwise stage 7
            // stores 8, while stage_ remains 7 for the rest of this level.
            if (me->stage_ < std::numeric_limits<int>::max()) StoreStage(me->stage_ + 1);
        });
}

void LevelStage::Update() {
    LevelFlowEvents* events = LevelFlowEvents::I();
    // The flag is set even when there is no events object, so a start is never reported late.
    if (!startPublished_) {
        startPublished_ = true;
        if (events) events->OnLevelStarted().Publish(stage_);
    }
    if (GetWorld().GetInput().GetKeyDown(eng::Key::R) && events)
        events->OnLevelRetried().Publish(stage_);
}

void LevelStage::DeclareFields(eng::FieldList<LevelStage>& f) {
    // Just the scene's wiring is listed; the stage, the flags and the deal are worked out at run
    // time.
    f.Add("_ramp", &LevelStage::_ramp);
    f.Add("_inGamePresenter", &LevelStage::_inGamePresenter);
    f.Add("_rootView", &LevelStage::_rootView);
    f.Add("_jarLayout", &LevelStage::_jarLayout);
    f.Add("_peopleEffectPresenter", &LevelStage::_peopleEffectPresenter);
    f.Add("_cannonEffect", &LevelStage::_cannonEffect);
    f.Add("_dropInEffect", &LevelStage::_dropInEffect);
    f.Add("_cannon", &LevelStage::_cannon);
    f.Add("_nextButton", &LevelStage::_nextButton);
}
