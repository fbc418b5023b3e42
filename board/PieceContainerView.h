#pragma once
// One jar on the board: its put positions (one per slot, bottom first), the way point above
// its mouth, the type ids it starts with, its cork and confetti. It is the touch target of
// its container, reports every piece that finishes moving into it, and plays the closing
// effect of a finished jar: confetti, the cork dropping in with a spin, then the jar
// shrinking away with its pieces (3.6 s from the landing with the default tuning; later when a
// piece dropped into it earlier is still on its way: the jar shrinks once every piece landed).

#include <memory>
#include <vector>

#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneNode.h"
#include "platform/serialize/FieldListFwd.h"
#include "puzzle/BoardViewContract.h"
#include "puzzle/ITouchTarget.h"
#include "puzzle/PuzzleModel.h"

class PieceView;

class PieceContainerView : public Brisk::SortPuzzle::IPieceContainerView,
                           public Brisk::SortPuzzle::ITouchTarget {
public:
    // InitPieceIds and OnFinishMoveToContainer are declared by the contract.
    /// The model given to Setup (non-owning), or nullptr.
    Brisk::SortPuzzle::PieceContainerModelPtr Model() const override { return model_.lock(); }

    /// Point above the mouth through which pieces leave and enter (set in the scene).
    eng::Handle<eng::SceneNode> PieceMoveWayPoint;
    /// Slot k's place, k from 0 at the bottom (set in the scene).
    std::vector<eng::Handle<eng::SceneNode>> PiecePutPositions;
    /// Links the model, tags the node as touch target on the "Puzzle" layer, hides the cork
    /// and raises it 0.1 units along its up axis.
    void Setup(Brisk::SortPuzzle::PieceContainerModelPtr pieceContainerModel) override;
    /// Taps this container through the input manager.
    void OnTouch() override;
    /// World position of the top piece's slot; the origin when the container has no put
    /// position for it.
    eng::Vec3 GetPiecePutPos() const;
    /// Starts the closing effect fire-and-forget and returns at once.
    void ClearEffect() override;
    /// True from the first ClearEffect on: the jar belongs to its closing effect (it takes the
    /// pieces in, shrinks away and is never open again). Opening effects leave it alone.
    bool IsClosing() const { return isClosing_; }

    eng::Handle<eng::ParticleEffect> Confetti() const { return _confetti; }
    eng::Handle<eng::SceneNode> Cork() const { return _cork; }

    static void DeclareFields(eng::FieldList<PieceContainerView>& f);

private:
    eng::AsyncTask PlayClearEffect();

    std::weak_ptr<Brisk::SortPuzzle::IPieceContainerModel> model_;
    eng::Handle<eng::ParticleEffect> _confetti;
    eng::Handle<eng::SceneNode> _cork;
    eng::Vec3 _corkEffectPosYDiff{0, 0, 0};
    bool isClosing_ = false;
};
