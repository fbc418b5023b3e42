#pragma once
// One slime of the slime demo: its colour, the circles it is made of (the metaball renderer
// draws one sphere per circle) and the 2D body that glides it up or down. Each press of its
// key, or of mouse button 0, moves the body to the other height at _speed units per second,
// with the in-out-sine ease, stepped on the fixed step: the first press up to _upPosY, the
// next down to _downPosY, and so on. A press during a move kills that move where it stands
// and turns the slime round at once from there.

#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/physics2d/CircleShape2D.h"
#include "platform/physics2d/PhysicsBody2D.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/tween/TweenRunner.h"

class SlimeObject : public eng::Component {
public:
    /// The slime's colour.
    eng::ColorRGBA Color() const { return color_; }
    void SetColor(eng::ColorRGBA c) { color_ = c; }
    /// The circles it is made of, in sphere order.
    const std::vector<eng::Handle<eng::CircleShape2D>>& Circles() const { return circles_; }
    void SetCircles(std::vector<eng::Handle<eng::CircleShape2D>> c) { circles_ = std::move(c); }

    /// Whether the last move went up.
    bool IsUp() const { return _isUp; }
    /// The running move (inactive when none).
    const eng::TweenHandle& RunningMove() const { return _tweenCache; }

    /// Subscribes, for the component's life, to the frames in which its key or mouse button 0
    /// goes down while it is enabled (on an active node).
    void Awake() override;

    static void DeclareFields(eng::FieldList<SlimeObject>& f);

private:
    /// One press: the move toward the other height.
    void Move();

    eng::ColorRGBA color_{1, 1, 1, 1};
    std::vector<eng::Handle<eng::CircleShape2D>> circles_;
    eng::Key _keyCode = eng::Key::M;
    eng::Handle<eng::PhysicsBody2D> _body2D;
    float _upPosY = 0.5f;
    float _downPosY = 0.1f;
    bool _isUp = false;
    eng::TweenHandle _tweenCache;
    float _speed = 1.0f;
};
