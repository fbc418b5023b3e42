#pragma once
// Turns a touch (mouse button 0 on desktop) into a tap on a container and publishes the
// container's model. Two paths lead there: a ray from the main camera that hits a node with
// an ITouchTarget component, and invisible UI buttons laid over the containers.

#include <vector>

#include "framework/ZKSingletonBehaviour.h"
#include "platform/flow/EventStream.h"
#include "platform/ui/Button.h"
#include "puzzle/BoardViewContract.h"
#include "puzzle/PuzzleModel.h"

namespace Brisk::SortPuzzle {

class InGameInputManager : public ZKSingletonBehaviour<InGameInputManager> {
public:
    /// How far a touch ray reaches, in world units.
    static constexpr float kTouchRayLength = 30;

    /// One value per tap: the tapped container's model.
    eng::EventStream<PieceContainerModelPtr>& OnInputTouchPieceContainer() {
        return _onInputTouchPieceContainer;
    }
    /// The single entry of both tap paths: publishes `model`.
    virtual void TouchPieceContainer(PieceContainerModelPtr model);

    /// Wires button i to container view i and makes the buttons invisible (still clickable).
    void Start() override;
    /// A touch that begins this frame makes one ray test.
    void Update() override;

    static void DeclareFields(eng::FieldList<InGameInputManager>& f);

protected:
    /// Casts the main camera's ray through `touchPos` and taps the touch target it hits first.
    virtual void CheckPuzzleTargetTouch(eng::Vec3 touchPos);

private:
    eng::EventStream<PieceContainerModelPtr> _onInputTouchPieceContainer;
    std::vector<eng::Handle<eng::Button>> _containerButtons;
    std::vector<eng::Handle<IPieceContainerView>> _containerViews;
};

}  // namespace Brisk::SortPuzzle
