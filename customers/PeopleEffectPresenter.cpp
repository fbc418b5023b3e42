/*
 * Takes each container the game presenter reports as finished, judges it against the order at the
 * current index and plays the reaction as a task spread over many frames. Awake sets up the queue
 * and subscribes; Start checks the order ids and shows the first order. JudgeContainer decides
 * success and hands over to ReactTo, which removes the container, plays the reaction and finally
 * steps the index. The judged-ahead count bridges the time between a judgement and that step, so
 * PendingOrders can skip orders already used up.
 */
#include "customers/PeopleEffectPresenter.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "board/PieceView.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"
#include "puzzle/GlobalInspector.h"

using Brisk::SortPuzzle::BoardConfigurationError;
using Brisk::SortPuzzle::GlobalInspector;
using Brisk::SortPuzzle::PieceContainerModelPtr;

namespace {

// A piece of the container still on its way into it.
bool AnyPieceMoving(const PieceContainerModelPtr& container) {
    // A piece whose view is gone or is not a PieceView counts as landed, so the waiting loop in
    // ReactTo can't hang on it.
    for (const auto& piece : container->ContainPieces())
        if (auto* view = dynamic_cast<PieceView*>(piece->View().TryGet()))
            if (view->IsMoving()) return true;
    return false;
}

}  // namespace

// Adds one to the presenter's count for as long as it lives or until Release. Copying is deleted
// because each copy would take the same count back again.
class PeopleEffectPresenter::JudgedAhead {
public:
    explicit JudgedAhead(PeopleEffectPresenter& p) : presenter_(&p) { ++p.judgedAhead_; }
    ~JudgedAhead() { Release(); }
    JudgedAhead(const JudgedAhead&) = delete;
    JudgedAhead& operator=(const JudgedAhead&) = delete;
    /// The order no longer counts as judged ahead (the index has moved on, or never will).
    void Release() {
        // The handle is cleared after the decrement, so a second Release, such as the destructor's
        // after an explicit call, changes nothing. A presenter that is already gone is skipped.
        if (PeopleEffectPresenter* p = presenter_.TryGet()) --p->judgedAhead_;
        presenter_ = {};
    }

private:
    eng::Handle<PeopleEffectPresenter> presenter_;
};

void PeopleEffectPresenter::Awake() {
    if (PeopleAnimationEffectView* queue = _peopleAnimation.TryGet()) {
        queue->DriveFromOrders();
        queue->Setup();
    }
    if (auto* presenter = _inGamePresenter.TryGet()) {
        // The handler keeps a handle and looks the presenter up at each event instead of relying
        // on a raw pointer.
        eng::Handle<PeopleEffectPresenter> self(this);
        presenter->OnPutClearedContainer().Subscribe(
            *this, [self](const PieceContainerModelPtr& container) {
                if (PeopleEffectPresenter* p = self.TryGet())
                    JudgeContainer(eng::Ref<PeopleEffectPresenter>(p), container).Forget();
            });
    }
}

void PeopleEffectPresenter::Start() {
    CheckOrderIds();
    SetOrder();
}

void PeopleEffectPresenter::CheckOrderIds() const {
    const size_t looks = GlobalInspector::Values().PieceViewModels.size();
    for (size_t i = 0; i < _peopleOrderIds.size(); ++i) {
        int id = _peopleOrderIds[i];
        // With 5 looks, ids 1 to 5 pass while 0 and 6 throw. The lower bound matters because 0
        // equals kNoOrder and would read as the end of the list. An empty list passes.
        if (id >= 1 && static_cast<size_t>(id) <= looks) continue;
        throw BoardConfigurationError("scene \"" + GetWorld().ActiveSceneName() +
                                      "\": PeopleEffectPresenter._peopleOrderIds[" +
                                      std::to_string(i) + "] is " + std::to_string(id) +
                                      "; an order is a type id with a piece look (1 to " +
                                      std::to_string(looks) + ")");
    }
}

int PeopleEffectPresenter::CurrentOrderId() const {
    // The negative test comes first, since the cast to size_t would turn a negative index into a
    // huge one.
    if (_currentOrderIndex < 0 || static_cast<size_t>(_currentOrderIndex) >= _peopleOrderIds.size())
        return kNoOrder;
    return _peopleOrderIds[static_cast<size_t>(_currentOrderIndex)];
}

std::vector<int> PeopleEffectPresenter::PendingOrders() const {
    // With orders {3, 1, 2}, index 0 and one reaction running, from is 1 and the result is {1, 2}.
    // Once that reaction steps the index, the count is back at 0 and from is still 1, so the
    // answer stays the same across the step.
    const int from = std::max(_currentOrderIndex, 0) + judgedAhead_;
    if (static_cast<size_t>(from) >= _peopleOrderIds.size()) return {};
    return {_peopleOrderIds.begin() + from, _peopleOrderIds.end()};
}

void PeopleEffectPresenter::SetOrder() {
    SpeechBalloon* balloon = _speechBalloon.TryGet();
    int id = CurrentOrderId();
    if (id == kNoOrder) {
        // The id passed here has no effect: SetTarget returns before using it when the balloon is
        // being hidden.
        if (balloon) balloon->SetTarget(false, 1);
        return;
    }
    if (balloon) balloon->SetTarget(true, id);
    // Published even without a balloon, but not when the list has run out.
    onOrderShown_.Publish({_currentOrderIndex, id});
}

eng::AsyncTask PeopleEffectPresenter::JudgeContainer(eng::Ref<PeopleEffectPresenter> self,
                                                     PieceContainerModelPtr container) {
    if (!container) co_return;
    // The set folds equal types together, so its size is the number of different types. Types {2,
    // 2, 2} give size 1 and can match order 2; {2, 3} fails, and so does an empty container with
    // size 0.
    std::set<int> types;
    for (const auto& piece : container->ContainPieces()) types.insert(piece->TypeId());
    const int wanted = self->CurrentOrderId();
    const bool isSuccess = wanted != kNoOrder && types.size() == 1 && *types.begin() == wanted;
    self->onOrderJudged_.Publish({container, wanted, isSuccess});
    co_await self->OnCompletedPiece(container, isSuccess);
}

eng::AsyncTask PeopleEffectPresenter::OnCompletedPiece(PieceContainerModelPtr container,
                                                       bool isSuccess) {
    // Whether there is an order is settled here, at the call, and passed on. A container finished
    // with no order on show keeps that status through all the waits that follow.
    return ReactTo(eng::Ref<PeopleEffectPresenter>(this), std::move(container), isSuccess,
                   CurrentOrderId() != kNoOrder);
}

eng::AsyncTask PeopleEffectPresenter::ReactTo(eng::Ref<PeopleEffectPresenter> self,
                                              PieceContainerModelPtr container, bool isSuccess,
                                              bool hasOrder) {
    // Until the index moves on, the order counts as served for what is still pending.
    std::shared_ptr<JudgedAhead> ahead;
    // Shared between this coroutine and the delayed call below. If the coroutine returns early,
    // the last owner goes and the destructor gives the count back.
    if (hasOrder) ahead = std::make_shared<JudgedAhead>(*self);
    if (!container) co_return;
    eng::Ref<Brisk::SortPuzzle::IPieceContainerView> jar = container->View().Lock();
    if (!jar) co_return;
    // At once: the pieces travel and vanish with their container, the one that finished it
    // (still lifted over its old container) included.
    eng::SceneNode* jarNode = &jar->Node();
    for (const auto& piece : container->ContainPieces())
        if (auto* view = piece->View().TryGet()) {
            // A piece still in its drop-in wave ends it first: the wave's bounce moves the
            // local position, which under the jar would leave the piece off its slot.
            if (auto* boardPiece = dynamic_cast<PieceView*>(view))
                boardPiece->CompleteOpeningTween();
            view->Node().SetParent(jarNode, true);
        }

    co_await eng::Delay(eng::SecondsToMilliseconds(self->_waitingForMovingContainer));
    while (self && jar && AnyPieceMoving(container)) co_await eng::NextFrame();
    // Both references are tested again after the waits, because the scene can change while the
    // coroutine is suspended.
    if (!self || !jar) co_return;  // the level went away

    SpeechBalloon* balloon = self->_speechBalloon.TryGet();
    eng::SceneNode* target = balloon ? balloon->TargetParent() : nullptr;
    // The goal is read once, before the flight. Without a target it is the jar's own position, so
    // the flight time still passes but the jar stays where it is.
    const eng::Vec3 to = target ? target->Position() : jar->Node().Position();
    co_await eng::Tween::Move(&jar->Node(), to, self->_moveToSpeechBalloonTime)
        .SetEase(eng::Ease::Linear);
    if (!self || !jar) co_return;
    jar->Node().SetActive(false);
    self->onContainerGone_.Publish(container);
    // Without an order, ahead was not created, so nothing below this point may run: the delayed
    // call uses it unchecked.
    if (!hasOrder) co_return;

    if (isSuccess) {
        if (auto* queue = self->_peopleAnimation.TryGet()) queue->SetSuccess();
        if (auto* b = self->_speechBalloon.TryGet()) b->SuccessEffect();
    } else {
        if (auto* queue = self->_peopleAnimation.TryGet()) queue->SetAngry();
        if (auto* b = self->_speechBalloon.TryGet()) b->FailEffect();
    }

    co_await eng::Delay(kReactionMilliseconds);
    if (!self) co_return;
    // After a success the balloon is already hidden by SuccessEffect. After a failure the order
    // and the fail mark stay up for the whole reaction and are cleared here.
    if (!isSuccess)
        if (auto* b = self->_speechBalloon.TryGet()) b->SetTarget(false, 1);

    eng::Handle<PeopleEffectPresenter> later = self.AsHandle();
    // Scheduled before the queue's move is awaited, so the next order appears on its own timer
    // even if the customers are still walking.
    eng::Tween::DelayedCall(
        kNextOrderDelaySeconds,
        [later, ahead] {
            // Released explicitly because the coroutine may still own ahead while the queue moves.
            // With index and count both at 1, PendingOrders would start at 2 and skip an order.
            ahead->Release();
            if (PeopleEffectPresenter* p = later.TryGet()) {
                ++p->_currentOrderIndex;
                p->SetOrder();
            }
        },
        true);

    if (auto* queue = self->_peopleAnimation.TryGet()) co_await queue->MoveToNextIndexPos();
}

void PeopleEffectPresenter::DeclareFields(eng::FieldList<PeopleEffectPresenter>& f) {
    f.Add("_inGamePresenter", &PeopleEffectPresenter::_inGamePresenter);
    f.Add("_peopleAnimation", &PeopleEffectPresenter::_peopleAnimation);
    f.Add("_speechBalloon", &PeopleEffectPresenter::_speechBalloon);
    f.Add("_peopleOrderIds", &PeopleEffectPresenter::_peopleOrderIds);
    // Both times have a lower bound of 0. The order index and the judged-ahead count are not
    // declared here; they are running state that starts at 0.
    f.Add("_waitingForMovingContainer", &PeopleEffectPresenter::_waitingForMovingContainer).Min(0);
    f.Add("_moveToSpeechBalloonTime", &PeopleEffectPresenter::_moveToSpeechBalloonTime).Min(0);
}
