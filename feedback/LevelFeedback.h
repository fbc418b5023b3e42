#pragma once
// What a level sounds and feels like: listens to the level's own streams and plays the cue
// of each moment through FeedbackPlayer (which applies the switches and the pause).
//
//   a piece lifted                      piece_lift
//   a piece dropped (or sent home)      piece_drop
//   a piece landing in a jar            piece_land, a light haptic tick
//   the landing that finishes a jar     jar_finished (instead of piece_land), a heavy pulse
//   a finished jar reaching the order   order_success / order_fail (none without an order)
//   a coin arriving at the counter      coin
//   any button clicked                  common_button
//
// One per level, placed in the scene with references to the level's presenter, board,
// customers and coin effect (each may be unset: its moments are then silent). It changes
// nothing in the game.

#include <map>
#include <set>

#include "customers/CoinEffectView.h"
#include "customers/PeopleEffectPresenter.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "puzzle/BoardViewContract.h"
#include "puzzle/InGamePresenter.h"

class LevelFeedback : public eng::Component {
public:
    /// Subscribes to every stream for this component's lifetime.
    void Awake() override;

    static void DeclareFields(eng::FieldList<LevelFeedback>& f);

private:
    void OnLanding(Brisk::SortPuzzle::IPieceContainerView* jar);

    eng::Handle<Brisk::SortPuzzle::InGamePresenter> _inGamePresenter;
    eng::Handle<Brisk::SortPuzzle::IInGameRootView> _rootView;
    eng::Handle<PeopleEffectPresenter> _peopleEffect;
    eng::Handle<CoinEffectView> _coinEffect;

    std::set<const Brisk::SortPuzzle::IPieceContainerView*> finished_;
    /// The judgement of each finished jar until it reaches the balloon.
    std::map<Brisk::SortPuzzle::PieceContainerModelPtr, PeopleEffectPresenter::Judgement> judged_;
};
