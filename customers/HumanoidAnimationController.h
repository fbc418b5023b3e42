#pragma once
// The named animation states of one customer model: standing, walking, pointing (the order's
// appeal), pushing a wheelbarrow (leaving angry), a shrug (a failed order) and joy (a
// success, with a jump). It plays them on the model's animator; the states themselves are
// keyframe tracks in the model's template.
//
// Every state loops (an idle, a walk, a cheer all repeat until the next state), and a change
// of state blends over _crossFadeSeconds of game time so limbs never snap; 0 switches at once.
//
// The jump moves the animator's node: up by 3 units in 0.5 s, down again in 0.4 s, both with
// the in-quart ease. A jump started while one is in the air starts again from the height the
// first one took off from, so cheering twice never leaves the model higher than it stood.

#include <string>
#include <vector>

#include "platform/render/ModelAnimation.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/tween/TweenRunner.h"

class HumanoidAnimationController : public eng::Component {
public:
    static inline const std::string _standAnimationKey = "standing";
    static inline const std::string _walkingAnimationKey = "walking";
    static inline const std::string _pointAnimationKey = "pointing";
    static inline const std::string _wheelBarrowAnimationKey = "wheelbarrow";
    static inline const std::string _whateverAnimationKey = "whatever";
    static inline const std::string _joyAnimationKey = "joy";

    static constexpr float kJumpHeight = 3;          ///< world units above the take-off height
    static constexpr float kJumpUpSeconds = 0.5f;    ///< in-quart up
    static constexpr float kJumpDownSeconds = 0.4f;  ///< in-quart back down

    HumanoidAnimationController();

    /// "standing", from a point of its loop drawn uniformly from [0, 1] of its length, so the
    /// idle customers do not move in step.
    void SetStandAnimation();
    void SetWalkAnimation();
    void SetWheelBarrowAnimation();
    /// One of _appealAnimations, drawn uniformly.
    void SetAppealAnimation();
    /// One of _failedAnimations, drawn uniformly.
    void SetFailedReactAnimation();
    /// One of _successAnimations, drawn uniformly, then the jump.
    void SetSuccessReactAnimation();

    /// The model's animator (the node that jumps), or nullptr.
    eng::ModelAnimator* Animator() const { return _animator.TryGet(); }
    /// A jump is in the air.
    bool IsJumping() const { return jump_.IsActive(); }

    static void DeclareFields(eng::FieldList<HumanoidAnimationController>& f);

private:
    void PlayState(const std::string& name, float startAt = 0);
    const std::string& Pick(const std::vector<std::string>& names) const;
    void Jump();

    eng::Handle<eng::ModelAnimator> _animator;
    /// Seconds of game time over which a new state blends in.
    float _crossFadeSeconds = 0.15f;
    // Filled by the constructor, not scene data: more variants are more entries.
    std::vector<std::string> _appealAnimations;
    std::vector<std::string> _successAnimations;
    std::vector<std::string> _failedAnimations;

    eng::TweenSequence jump_;
    float jumpTakeOffY_ = 0;  ///< world height the running jump took off from
};
