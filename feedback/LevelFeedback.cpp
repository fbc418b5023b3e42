/*
 * Turns the level's events into sounds and haptic pulses. Awake makes the subscriptions, skipping
 * a source whose handle does not resolve, and from then on the callbacks do the work. Two members
 * link one event to another: the judgement kept for a container until it is gone, and the set of
 * jars whose finish has sounded.
 */
#include "feedback/LevelFeedback.h"

#include "feedback/FeedbackPlayer.h"
#include "framework/GlobalAudioPath.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/UiService.h"

using Brisk::SortPuzzle::InGamePresenter;
using Brisk::SortPuzzle::IPieceContainerView;
using Brisk::SortPuzzle::PieceContainerModelPtr;
using SE = GlobalAudioPath::SE;

namespace {
// Looks the player up at each call, so without one there is silence; the switches and the pause
// are left to PlaySound.
void Play(const char* seName) {
    if (FeedbackPlayer* player = FeedbackPlayer::I()) player->PlaySound(seName);
}
void Pulse(VibrateType type) {
    if (FeedbackPlayer* player = FeedbackPlayer::I()) player->Pulse(type);
}
}  // namespace

void LevelFeedback::Awake() {
    if (InGamePresenter* presenter = _inGamePresenter.TryGet())
        presenter->OnPieceMoved().Subscribe(*this, [](const InGamePresenter::PieceMove& m) {
            // Every kind other than Lift gets the drop sound.
            Play(m.kind == InGamePresenter::PieceMove::Kind::Lift ? SE::PIECE_LIFT
                                                                  : SE::PIECE_DROP);
        });
    if (auto* root = _rootView.TryGet())
        for (const auto& handle : root->Containers)
            if (IPieceContainerView* jar = handle.TryGet()) {
                // The callback keeps a handle, not the loop's raw pointer, and ignores the event
                // when the jar no longer resolves.
                eng::Handle<IPieceContainerView> jarHandle(jar);
                jar->OnFinishMoveToContainer.Subscribe(*this, [this, jarHandle] {
                    if (IPieceContainerView* j = jarHandle.TryGet()) OnLanding(j);
                });
            }
    if (PeopleEffectPresenter* people = _peopleEffect.TryGet()) {
        people->OnOrderJudged().Subscribe(
            *this, [this](const PeopleEffectPresenter::Judgement& j) { judged_[j.container] = j; });
        // The cheer or the shrug starts when the jar vanishes at the balloon: its sound too.
        people->OnContainerGone().Subscribe(*this, [this](const PieceContainerModelPtr& c) {
            auto it = judged_.find(c);
            // A container that goes without a stored judgement stays silent.
            if (it == judged_.end()) return;
            const bool hadOrder = it->second.typeId != PeopleEffectPresenter::kNoOrder;
            const bool success = it->second.success;
            // Both flags are copied out before this, since erasing invalidates the iterator.
            judged_.erase(it);
            if (hadOrder) Play(success ? SE::ORDER_SUCCESS : SE::ORDER_FAIL);
        });
    }
    if (CoinEffectView* coins = _coinEffect.TryGet())
        coins->OnCoinArrived().Subscribe(*this, [] { Play(SE::COIN); });
    GetWorld().Service<eng::UiService>().OnButtonClicked().Subscribe(*this,
                                                                     [] { Play(SE::COMMONBTN); });
}

void LevelFeedback::OnLanding(IPieceContainerView* jar) {
    // The landing that completes a jar is the one after which its model reads clear; later
    // landings there (none in play) would not finish it again.
    auto model = jar->Model();
    // The insert stands last so that a jar is marked only once its model is clear; marked at an
    // earlier landing, its finish would never sound.
    if (model && model->IsClear() && finished_.insert(jar).second) {
        Play(SE::JAR_FINISHED);
        Pulse(VibrateType::Heavy);
        return;
    }
    Play(SE::PIECE_LAND);
    Pulse(VibrateType::Selection);
}

void LevelFeedback::DeclareFields(eng::FieldList<LevelFeedback>& f) {
    f.Add("_inGamePresenter", &LevelFeedback::_inGamePresenter);
    f.Add("_rootView", &LevelFeedback::_rootView);
    f.Add("_peopleEffect", &LevelFeedback::_peopleEffect);
    f.Add("_coinEffect", &LevelFeedback::_coinEffect);
}
