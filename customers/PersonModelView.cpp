/*
 * Keeps one customer's mood and turns the queue's requests into calls on the animation controller,
 * doing nothing on screen when no controller is set.
 */
#include "customers/PersonModelView.h"

#include "platform/serialize/ComponentRegistry.h"

void PersonModelView::SetState(EmotionState state) {
    // Stored even without a controller, because SetWalk later picks the wheelbarrow or the plain
    // walk from it.
    _currentState = state;
    if (state == EmotionState::Angry)
        if (auto* a = _animation.TryGet()) a->SetFailedReactAnimation();
}

void PersonModelView::SetWalk() {
    auto* a = _animation.TryGet();
    if (!a) return;
    if (_currentState == EmotionState::Angry)
        a->SetWheelBarrowAnimation();
    else
        a->SetWalkAnimation();
}

void PersonModelView::SetStanding() {
    if (auto* a = _animation.TryGet()) a->SetStandAnimation();
}

void PersonModelView::SetAppeal() {
    if (auto* a = _animation.TryGet()) a->SetAppealAnimation();
}

void PersonModelView::SetSuccess() {
    if (auto* a = _animation.TryGet()) a->SetSuccessReactAnimation();
}

void PersonModelView::DeclareFields(eng::FieldList<PersonModelView>& f) {
    f.Add("_animation", &PersonModelView::_animation);
}
