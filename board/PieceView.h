#pragma once
// One piece on the board: shows the look of its type id and animates the two moves of play,
// the lift to its container's way point and the drop into a container's top slot. A drop
// reports its landing on the target container's OnFinishMoveToContainer exactly once, when it
// ends or when the next move of the same piece cuts it short. All moves are in world space.

#include <memory>
#include <vector>

#include "platform/flow/EventStream.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/tween/TweenRunner.h"
#include "puzzle/BoardViewContract.h"
#include "puzzle/PuzzleModel.h"

class PieceContainerView;
class PieceView;

/// A move about to start: the piece, and the container it leaves (a lift) or enters (a drop).
struct PieceMoveStart {
    PieceView* piece = nullptr;
    PieceContainerView* container = nullptr;  ///< nullptr when a lift has no container to leave
    bool isLift = false;
};

class PieceView : public Brisk::SortPuzzle::IPieceView {
public:
    // ContainedTarget (the container the piece stands in or is moving into; none while
    // lifted) is declared by the contract.
    /// The model given to Setup (non-owning), or nullptr.
    Brisk::SortPuzzle::PieceModelPtr Model() const { return model_.lock(); }
    /// ContainedTarget as this board's own container view type, or nullptr.
    PieceContainerView* ContainedContainer() const;

    /// Links the model and builds the look: instantiates the tuning component's look
    /// template for the model's type id as a child (keeping the template's local placement).
    void Setup(Brisk::SortPuzzle::PieceModelPtr model) override;
    /// The drop: into `container`'s top slot, through its way point unless isSameContainer.
    virtual void PutToContainer(PieceContainerView* container, bool isSameContainer);
    /// The lift: to the way point of the container the piece stands in.
    void PickFromContainer() override;
    /// Nearest container by node distance (ties keep array order), or nullptr when empty.
    PieceContainerView* GetClosestContainer(
        const std::vector<eng::Handle<PieceContainerView>>& containers) const;
    /// Distance between the points divided by speed (seconds for units per second).
    static float CalcMoveTime(const eng::Vec3& pos1, const eng::Vec3& pos2, float speed);

    /// The look node made by Setup, or nullptr.
    eng::SceneNode* LookNode() const { return look_.TryGet(); }

    /// True while a lift or drop of this piece runs (a drop ends with its landing).
    bool IsMoving() const { return _moveTweenCache.IsActive(); }
    /// The slot the piece rests in: its index in the model of ContainedTarget, or -1 while it
    /// is lifted or moving, or when that container's model does not hold it.
    int RestingSlot() const;

    // --- opening effects -------------------------------------------------------------------
    // Taps are not blocked while the level opens, so a move can start on a piece that an
    // opening effect is still animating or holding inside a flying jar. Every move first
    // publishes OnMoveStarting (effects put the jars it touches in place), then completes the
    // piece's opening tween, and only then reads any position: the move starts from where the
    // board really stands.

    /// An opening effect's tween on this piece's node (it replaces the one held before). The
    /// next move, or CompleteOpeningTween(), completes it at once.
    void SetOpeningTween(eng::TweenHandle tween) { openingTween_ = tween; }
    /// Completes the opening tween if it still runs (its end state and callbacks at once).
    void CompleteOpeningTween();
    /// An opening effect's tween still moves the piece (it is not where its slot is yet).
    bool InOpening() const { return openingTween_.IsActive(); }
    /// Published at the very start of each lift and drop, before the opening tween and the
    /// previous move are completed. Subscribers may move containers and re-parent the piece;
    /// they must not start a move of it.
    eng::EventStream<PieceMoveStart> OnMoveStarting;

protected:
    /// The last move, or an inactive handle.
    eng::TweenHandle _moveTweenCache;

private:
    std::weak_ptr<Brisk::SortPuzzle::IPieceModel> model_;
    eng::Handle<eng::SceneNode> look_;
    eng::TweenHandle openingTween_;
};

class Util {
public:
    /// PickOrPutPieceSpeed divided by the distance (the speed is the dividend). Unused by the game.
    static float CalcPickOrPutTime(const eng::Vec3& pos1, const eng::Vec3& pos2);
};
