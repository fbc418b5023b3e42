#pragma once
// Turns a touch (mouse button 0 on desktop) into a tap on a container and publishes the
// container's model. Two paths lead there: a ray from the main camera that hits a node with
// an ITouchTarget component, and invisible UI buttons laid over the containers.
//
// The manager is a persistent singleton: the instance of the first level serves every later
// load, and the copy that a reloaded level brings along destroys itself. The buttons and jars
// that copy was given belong to the new level, so before it goes it hands them to the serving
// instance, which wires them in place of the old level's (gone with it). So the buttons work
// after every R, Restart and Next, as they do in the first level.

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

    /// A copy brought along by a reloaded level hands its buttons and jars to the serving
    /// instance (see the top of this file), then destroys itself as every singleton copy does.
    void Awake() override;
    /// Wires button i to container view i and makes the buttons invisible (still clickable).
    void Start() override;
    /// A touch that begins this frame makes one ray test.
    void Update() override;

    static void DeclareFields(eng::FieldList<InGameInputManager>& f);

protected:
    /// Casts the main camera's ray through `touchPos` and taps the touch target it hits first.
    virtual void CheckPuzzleTargetTouch(eng::Vec3 touchPos);

private:
    /// Takes a new level's buttons and jars, wiring them now if this instance has started.
    void AdoptContainerButtons(std::vector<eng::Handle<eng::Button>> buttons,
                               std::vector<eng::Handle<IPieceContainerView>> views);
    /// Button i taps container view i (read at the click); the buttons turn invisible.
    void WireContainerButtons();

    eng::EventStream<PieceContainerModelPtr> _onInputTouchPieceContainer;
    std::vector<eng::Handle<eng::Button>> _containerButtons;
    std::vector<eng::Handle<IPieceContainerView>> _containerViews;
    bool started_ = false;
};

}  // namespace Brisk::SortPuzzle
