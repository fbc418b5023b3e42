#pragma once
// Judges every finished container against the order of the customer at the head of the
// queue. The container waits (1.0 s by default), flies to the speech balloon (0.5 s) and
// vanishes there; the customer cheers (success: one type, the wanted one) or gets angry
// (failure) for 1.5 s; then the queue moves up and, 0.5 s of real time later, the balloon
// shows the next order. It changes nothing in the puzzle model.
//
// Decisions (the rules the orders leave open):
//  - The order list running out: the list is never read past its end. Once the order index
//    has passed the last entry the balloon stays hidden. A container finished while no order
//    is on show still leaves the board the same way (it waits, flies to the balloon's place
//    and vanishes, and pays its coin), but it is judged against no order: never a success,
//    no reaction, no fail mark, and neither the order index nor the queue moves on. Its
//    judgement carries type id 0 ("no order").
//  - A container whose last piece is still on its way when the wait ends (a long flight
//    across the board) leaves once every piece in it has landed, so the piece travels to the
//    balloon inside the container and vanishes with it, never left behind on the board. The
//    pieces are made children of the container at the finish, as always.
//  - Order ids must be type ids with a piece look (1 to the number of PieceViewModels): a
//    scene that breaks this is refused before the first frame with a
//    BoardConfigurationError naming the scene, the entry and the id, as a broken board is.
//  - The judging handler only starts a task: an error inside it fails that task (and reaches
//    the task error hook) instead of leaving the presenter's tap half done.
//  - Unset scene references: without a balloon nothing is shown or played there and the
//    container flies nowhere (it vanishes where it stands after the flight time); without a
//    queue no customer reacts or moves; without a game presenter nothing is judged.
//  - The orders still to serve (for the hint and the autoplay, IOrderSource): the list from the
//    order index on, less the orders whose container is already judged while its reaction runs
//    (the index moves on only after it): each of those reactions moves the index on by one, so
//    the next container finished goes to the customer after them.

#include <utility>
#include <vector>

#include "customers/PeopleAnimationEffectView.h"
#include "customers/SpeechBalloon.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/assist/OrderSource.h"

class PeopleEffectPresenter : public eng::Component, public Brisk::SortPuzzle::IOrderSource {
public:
    /// The reaction shows this long before the queue moves, milliseconds of game time.
    static constexpr int64_t kReactionMilliseconds = 1500;
    /// Real (unscaled) seconds from the queue starting to move to the next order.
    static constexpr float kNextOrderDelaySeconds = 0.5f;
    /// The judged type id of a container finished while no order is on show.
    static constexpr int kNoOrder = 0;

    /// A judgement, for tools and tests.
    struct Judgement {
        Brisk::SortPuzzle::PieceContainerModelPtr container;
        int typeId;  ///< the wanted type id, or kNoOrder
        bool success;
    };
    /// An order put on show: its index in _peopleOrderIds and the wanted type id.
    struct ShownOrder {
        int index;
        int typeId;
    };

    /// Sets the queue up (the order presenter drives it) and subscribes to the game
    /// presenter's finished containers for this component's lifetime.
    void Awake() override;
    /// Checks the order list against the piece looks, then shows the first order.
    void Start() override;

    /// Shows the current order, or hides the balloon once the list has run out.
    void SetOrder();
    /// The reaction sequence for one finished container, judged `isSuccess` (against the
    /// order on show now): wait, fly, vanish, react, then the next order and the queue move.
    eng::AsyncTask OnCompletedPiece(Brisk::SortPuzzle::PieceContainerModelPtr container,
                                    bool isSuccess);

    int CurrentOrderIndex() const { return _currentOrderIndex; }
    /// The wanted type id of the order on show, or kNoOrder once the list has run out.
    int CurrentOrderId() const;
    const std::vector<int>& OrderIds() const { return _peopleOrderIds; }
    /// Replaces the order list; counts only before Start (the level's stage sets its orders).
    void SetOrderIds(std::vector<int> ids) { _peopleOrderIds = std::move(ids); }
    /// The type ids still to serve, the next customer's first: the list from the order index
    /// on, past the orders already judged whose reaction has not moved the index yet; empty
    /// once the list has run out.
    std::vector<int> PendingOrders() const override;

    /// For tools and tests: each order put on show.
    eng::EventStream<ShownOrder>& OnOrderShown() { return onOrderShown_; }
    /// Each finished container as it is judged (at the finish).
    eng::EventStream<Judgement>& OnOrderJudged() { return onOrderJudged_; }
    /// Each finished container when its node is deactivated at the balloon.
    eng::EventStream<Brisk::SortPuzzle::PieceContainerModelPtr>& OnContainerGone() {
        return onContainerGone_;
    }

    static void DeclareFields(eng::FieldList<PeopleEffectPresenter>& f);

private:
    static eng::AsyncTask JudgeContainer(eng::Ref<PeopleEffectPresenter> self,
                                         Brisk::SortPuzzle::PieceContainerModelPtr container);
    static eng::AsyncTask ReactTo(eng::Ref<PeopleEffectPresenter> self,
                                  Brisk::SortPuzzle::PieceContainerModelPtr container,
                                  bool isSuccess, bool hasOrder);
    void CheckOrderIds() const;
    /// Holds one judged order from the judgement until its reaction moves the index on (or
    /// ends without doing so), so PendingOrders skips it meanwhile.
    class JudgedAhead;

    eng::Handle<Brisk::SortPuzzle::InGamePresenter> _inGamePresenter;
    eng::Handle<PeopleAnimationEffectView> _peopleAnimation;
    eng::Handle<SpeechBalloon> _speechBalloon;
    std::vector<int> _peopleOrderIds;
    int _currentOrderIndex = 0;
    float _waitingForMovingContainer = 1.0f;
    float _moveToSpeechBalloonTime = 0.5f;
    int judgedAhead_ = 0;  ///< reactions with an order whose index step is still to come

    eng::EventStream<ShownOrder> onOrderShown_;
    eng::EventStream<Judgement> onOrderJudged_;
    eng::EventStream<Brisk::SortPuzzle::PieceContainerModelPtr> onContainerGone_;
};
