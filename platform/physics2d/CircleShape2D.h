#pragma once
// A circle that collides as part of a 2D body: the PhysicsBody2D on its own node, else on the
// nearest ancestor that has one. It joins the body's Box2D fixtures at the first 2D step after
// both are in effect, placed where its node then stands relative to the body (plus `offset`),
// and leaves them on OnDisable. Without a body above it, it takes no part (one warning).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

class b2Fixture;

namespace eng {

class PhysicsBody2D;

class CircleShape2D : public Component {
public:
    /// World units. The node's scale plays no part: the radius is the circle's own.
    float radius = 0.5f;
    /// Centre relative to the node, in the body's frame, world units.
    Vec2 offset{0, 0};
    /// Mass per unit area (of a dynamic body whose own mass is 0).
    float density = 1;
    float friction = 0.4f;
    /// Bounciness, 0..1.
    float restitution = 0;

    /// The body the circle belongs to (the first PhysicsBody2D on its node or above), or
    /// nullptr; a body found there that is not in effect keeps the circle out until it is.
    PhysicsBody2D* Body() const;
    bool InSimulation() const { return fixture_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(FieldList<CircleShape2D>& f);

    // --- engine use (Physics2DWorld) ---------------------------------------------------------
    /// Joins the body's fixtures when the body is in the simulation; false while it waits.
    bool TryJoin();
    void Leave();
    /// Box2D destroyed the fixture with its body.
    void Forget() {
        fixture_ = nullptr;
        joined_ = nullptr;
    }

private:
    b2Fixture* fixture_ = nullptr;
    PhysicsBody2D* joined_ = nullptr;  // valid while fixture_ is set
    bool warned_ = false;
};

}  // namespace eng
