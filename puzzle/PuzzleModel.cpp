#include "puzzle/PuzzleModel.h"

#include "board/PieceContainerView.h"
#include "board/PieceView.h"

namespace Brisk::SortPuzzle {

void PieceModel::Setup(int typeId) {
    SetTypeId(typeId);
    if (PieceView* view = view_.TryGet()) view->Setup(shared_from_this());
}

bool PieceContainerModel::IsClear() const {
    if (!IsMax() || containPieces_.empty()) return false;
    int first = containPieces_.front()->TypeId();
    for (auto& p : containPieces_)
        if (p->TypeId() != first) return false;
    return true;
}

void PieceContainerModel::Setup(int maxPieceCount) {
    maxPieceCount_ = maxPieceCount;
    PieceContainerView* view = view_.TryGet();
    if (!view) return;  // a container nobody shows has no closing effect to start
    std::weak_ptr<PieceContainerModel> self = weak_from_this();
    eng::Handle<PieceContainerView> viewHandle = view_;
    // Bound to the view: a destroyed view never calls back into the model.
    view->OnFinishMoveToContainer.Subscribe(*view, [self, viewHandle](PieceView*) {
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
