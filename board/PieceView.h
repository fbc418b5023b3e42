#pragma once
// One piece on the board: shows the look of its type id and animates the two moves of play,
// the lift to its container's way point and the drop into a container's top slot. A drop
// reports its landing on the target container's OnFinishMoveToContainer exactly once, when it
// ends or when the next move of the same piece cuts it short. All moves are in world space.

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/TweenRunner.h"
#include "puzzle/BoardViewContract.h"
#include "puzzle/PuzzleModel.h"

class PieceContainerView;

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
    /// A lift or a drop is still running (a drop ends with its landing).
    bool IsMoving() const { return _moveTweenCache.IsActive(); }

protected:
    /// The last move, or an inactive handle.
    eng::TweenHandle _moveTweenCache;

private:
    std::weak_ptr<Brisk::SortPuzzle::IPieceModel> model_;
    eng::Handle<eng::SceneNode> look_;
};

class Util {
public:
    /// PickOrPutPieceSpeed divided by the distance (the speed is the dividend). Unused by the game.
    static float CalcPickOrPutTime(const eng::Vec3& pos1, const eng::Vec3& pos2);
};
