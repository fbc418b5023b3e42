/*
 * Maps each mood of a customer to a named state on the model's animator, taking random choices
 * from the cosmetic stream. The setters go through PlayState, which does nothing without an
 * animator. A success also runs a tween that moves the animator's node while the animator blends
 * the limbs, so the two proceed side by side.
 */
#include "customers/HumanoidAnimationController.h"

#include "customers/CosmeticRandom.h"
#include "platform/scene/SceneNode.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"

HumanoidAnimationController::HumanoidAnimationController()
    : _appealAnimations{_pointAnimationKey},
      _successAnimations{_joyAnimationKey},
      _failedAnimations{_whateverAnimationKey} {}

void HumanoidAnimationController::PlayState(const std::string& name, float startAt) {
    if (eng::ModelAnimator* animator = _animator.TryGet())
        animator->CrossFade(name, true, _crossFadeSeconds, startAt);
}

const std::string& HumanoidAnimationController::Pick(const std::vector<std::string>& names) const {
    // Static because the function returns a reference; a local string would be gone by the time
    // the caller reads it.
    static const std::string none;
    if (names.empty()) return none;
    // The upper end is taken as exclusive: a single name gives Range(0, 1) and so index 0.
    int i = CosmeticRandom::Current().Range(0, static_cast<int>(names.size()));
    return names[static_cast<size_t>(i)];
}

void HumanoidAnimationController::SetStandAnimation() {
    eng::ModelAnimator* animator = _animator.TryGet();
    if (!animator) return;
    // A draw of 0.25 on a loop of 4 s starts the state 1 s in.
    float normalized = CosmeticRandom::Current().Range(0.0f, 1.0f);
    PlayState(_standAnimationKey, normalized * animator->StateDuration(_standAnimationKey));
}

void HumanoidAnimationController::SetWalkAnimation() {
    PlayState(_walkingAnimationKey);
}

void HumanoidAnimationController::SetWheelBarrowAnimation() {
    PlayState(_wheelBarrowAnimationKey);
}

void HumanoidAnimationController::SetAppealAnimation() {
    PlayState(Pick(_appealAnimations));
}

void HumanoidAnimationController::SetFailedReactAnimation() {
    PlayState(Pick(_failedAnimations));
}

void HumanoidAnimationController::SetSuccessReactAnimation() {
    PlayState(Pick(_successAnimations));
    Jump();
}

void HumanoidAnimationController::Jump() {
    eng::ModelAnimator* animator = _animator.TryGet();
    if (!animator) return;
    eng::SceneNode* node = &animator->Node();
    // Taking off from mid-air would ratchet the model upward: a second jump takes off from
    // where the first one did.
    if (jump_.IsActive())
        jump_.Kill();
    else
        jumpTakeOffY_ = node->Position().y;
    // Both legs aim at absolute heights: after a take-off at 1 the model rises to 4 and returns to
    // 1, wherever a cut jump had left it.
    const float y0 = jumpTakeOffY_;
    jump_ = eng::Tween::Sequence();
    jump_.Append(
        eng::Tween::MoveY(node, y0 + kJumpHeight, kJumpUpSeconds).SetEase(eng::Ease::InQuart));
    jump_.Append(eng::Tween::MoveY(node, y0, kJumpDownSeconds).SetEase(eng::Ease::InQuart));
}

void HumanoidAnimationController::DeclareFields(eng::FieldList<HumanoidAnimationController>& f) {
    f.Add("_animator", &HumanoidAnimationController::_animator);
    f.Add("_crossFadeSeconds", &HumanoidAnimationController::_crossFadeSeconds).Min(0);
}
