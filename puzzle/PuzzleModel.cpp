/*
 * Holds the stacks and the lifted piece, and passes the questions of full and clear to the rules
 * core. Container set-up also ties the model to its view, so that a landing can start the closing
 * effect.
 */
#include "puzzle/PuzzleModel.h"

#include "puzzle/BoardViewContract.h"
#include "puzzle/rules/BoardState.h"

namespace Brisk::SortPuzzle {

void PieceModel::Setup(int typeId) {
    SetTypeId(typeId);
    // The type id is set first, because the view receives this model and may read it at once. The
    // piece must already be owned by a shared_ptr for shared_from_this to work.
    if (IPieceView* view = view_.TryGet()) view->Setup(shared_from_this());
}

bool PieceContainerModel::IsMax() const {
    return IsFullStack(containPieces_.size(), maxPieceCount_);
}

bool PieceContainerModel::IsClear() const {
    std::vector<int> ids;
    ids.reserve(containPieces_.size());
    for (const auto& p : containPieces_) ids.push_back(p->TypeId());
    return IsClearStack(ids, maxPieceCount_);
}

void PieceContainerModel::Setup(int maxPieceCount) {
    maxPieceCount_ = maxPieceCount;
    IPieceContainerView* view = view_.TryGet();
    if (!view) return;  // a container nobody shows has no closing effect to start
    // The view's callback holds only a weak link, so the subscription does not keep the model
    // alive.
    std::weak_ptr<PieceContainerModel> self = weak_from_this();
    eng::Handle<IPieceContainerView> viewHandle = view_;
    // Bound to the view: a destroyed view never calls back into the model.
    view->OnFinishMoveToContainer.Subscribe(*view, [self, viewHandle](IPieceView*) {
        auto model = self.lock();
        if (model && model->IsClear())
            if (auto* v = viewHandle.TryGet()) v->ClearEffect();
    });
}

PieceModelPtr PieceContainerModel::RemoveTop() {
    if (containPieces_.empty()) return nullptr;
    PieceModelPtr top = containPieces_.back();
    containPieces_.pop_back();
    return top;
}

void PieceContainerModel::PutPiece(PieceModelPtr piece) {
    if (IsMax()) return;
    containPieces_.push_back(std::move(piece));
}

void InGameModel::Setup() {
    SetPieceContainers({});
    SetPieces({});
}

void InGameModel::SetPickPiece(PieceModelPtr piece, PieceContainerModelPtr container) {
    // A second lift is ignored, which keeps the first piece and its source together.
    if (isPicking_) return;
    SetIsPicking(true);
    SetPickingPiece(std::move(piece));
    SetFromContainer(std::move(container));
}

void InGameModel::SetNotPickingPiece() {
    SetPickingPiece(nullptr);
    SetIsPicking(false);
}

}  // namespace Brisk::SortPuzzle
