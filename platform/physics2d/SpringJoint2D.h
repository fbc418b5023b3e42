#pragma once
// A spring between the 2D body on this node and another one: it pulls or pushes them toward
// `distance` apart, anchored at the two bodies' centres. It joins the simulation at the first
// 2D step after both bodies are in it and goes with either body.

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

class b2Joint;

namespace eng {

class PhysicsBody2D;

class SpringJoint2D : public Component {
public:
    /// The other end.
    Handle<PhysicsBody2D> connectedBody;
    /// Rest length in world units; a negative value takes the bodies' distance when the spring
    /// joins.
    float distance = -1;
    /// Oscillations per second of the spring (0 makes a rigid rod).
    float frequency = 4;
    /// 0 bounces for ever, 1 settles without overshoot.
    float dampingRatio = 0.4f;

    bool InSimulation() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(FieldList<SpringJoint2D>& f);

    // --- engine use (Physics2DWorld) ---------------------------------------------------------
    bool TryJoin();
    void Leave();
    /// Box2D destroyed the joint with one of its bodies.
    void Forget() { joint_ = nullptr; }

private:
    b2Joint* joint_ = nullptr;
};

}  // namespace eng
