#pragma once
// One customer of the queue: its feeling and the animation calls the queue makes on it.
// The queue moves and turns this component's node; the model's animator sits below it.

#include "customers/EmotionState.h"
#include "customers/HumanoidAnimationController.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

class PersonModelView : public eng::Component {
public:
    /// Stores the feeling; an angry customer also plays the failed reaction. Angry stays for
    /// the rest of the level.
    void SetState(EmotionState state);
    /// Pushes the wheelbarrow when angry, else walks.
    void SetWalk();
    void SetStanding();
    void SetAppeal();
    /// Cheers and jumps.
    void SetSuccess();

    EmotionState CurrentState() const { return _currentState; }
    /// The model's animation controller, or nullptr.
    HumanoidAnimationController* Animation() const { return _animation.TryGet(); }

    static void DeclareFields(eng::FieldList<PersonModelView>& f);

private:
    eng::Handle<HumanoidAnimationController> _animation;
    EmotionState _currentState = EmotionState::Normal;
};
