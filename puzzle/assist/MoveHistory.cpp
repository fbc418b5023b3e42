/*
 * Turns the presenter's lift, home and drop events into a move count and an undo list. A lift
 * stores its container's index, and the drop that follows pairs with it to form a move. During a
 * take-back, the reversed drop removes the last entry instead. Subscribers hear of an event after
 * this state is updated.
 */
#include "puzzle/assist/MoveHistory.h"

#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "puzzle/InGamePresenter.h"

namespace Brisk::SortPuzzle {

void MoveHistory::Start() {
    if (!_inGamePresenter)
        _inGamePresenter =
            eng::Handle<InGamePresenter>(GetWorld().FindFirstObjectOfType<InGamePresenter>());
    InGamePresenter* presenter = _inGamePresenter.TryGet();
    if (!presenter) return;  // a scene without a level: nothing to count
    presenter->OnPieceMoved().Subscribe(*this, [this](const InGamePresenter::PieceMove& m) {
        InGamePresenter* p = _inGamePresenter.TryGet();
        const int k = p ? p->IndexOf(m.container) : -1;
        switch (m.kind) {
            case InGamePresenter::PieceMove::Kind::Lift:
                liftedFrom_ = k;
                break;
            case InGamePresenter::PieceMove::Kind::Home:
                liftedFrom_ = -1;
                break;
            case InGamePresenter::PieceMove::Kind::Drop: {
                const int from = liftedFrom_;
                liftedFrom_ = -1;
                // k is also -1 when the presenter is gone, so p is valid below. The break leaves
                // only the switch: a put-back still publishes.
                if (k < 0 || from < 0 || k == from) break;  // a put-back is no move
                ++moves_;
                const Move made{from, k};
                // After a move 2 to 5, its take-back drops 5 to 2: the entry goes, yet moves_
                // rises from 1 to 2. Tested before IsClear, so a take-back that leaves its target
                // clear pops one entry rather than emptying the list.
                if (takingBack_ && made == Move{takeBack_.to, takeBack_.from} &&
                    !undoable_.empty() && undoable_.back() == takeBack_)
                    undoable_.pop_back();
                else if (p->RulesBoard().IsClear(k))
                    undoable_.clear();  // a finished container: its customer has reacted
                else
                    undoable_.push_back(made);
                break;
            }
        }
        onBoardChanged_.Publish();
    });
}

void MoveHistory::BeginTakeBack(Move m) {
    takingBack_ = true;
    takeBack_ = m;
}

void MoveHistory::EndTakeBack() {
    takingBack_ = false;
}

InGamePresenter* MoveHistory::Presenter() const {
    return _inGamePresenter.TryGet();
}

void MoveHistory::DeclareFields(eng::FieldList<MoveHistory>& f) {
    f.Add("_inGamePresenter", &MoveHistory::_inGamePresenter);
}

}  // namespace Brisk::SortPuzzle
