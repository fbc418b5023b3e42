#pragma once
// A body of the 2D physics (Box2D): placed at its node's world x, y and its angle about z, it
// collides through the CircleShape2D components on its node and on the descendants that have
// no body of their own. The Box2D body exists while the component is in effect (OnEnable to
// OnDisable); its node follows it after every step (Physics2D.h). The fields may change at any
// time: every step uses them as they are.
//
// A RigidBody on the same node is driven by this body (RigidBody.h): in scene files every
// component exists before the first OnEnable, so that holds from the first step; code that
// adds both should add the RigidBody first.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

class b2Body;

namespace eng {

class RigidBody;

/// How a body moves (stored in files as these integers).
enum class BodyType2D : int {
    Dynamic = 0,    ///< forces, gravity and collisions move it
    Kinematic = 1,  ///< moves only by its velocity (MovePosition); pushes dynamic bodies
    Static = 2,     ///< never moves
};

/// How AddForce reads its vector.
enum class ForceMode2D : int {
    Force = 0,    ///< units·mass/s², over the next step
    Impulse = 1,  ///< units·mass/s, at once at the next step
};

class PhysicsBody2D : public Component {
public:
    BodyType2D bodyType = BodyType2D::Dynamic;
    /// Mass of a dynamic body; 0 (or less) takes the mass from the shapes' density and area.
    float mass = 0;
    /// Multiplier of the world's gravity for this body.
    float gravityScale = 1;
    /// Linear and angular damping per second (0 keeps the speed).
    float linearDamping = 0;
    float angularDamping = 0.05f;
    /// Never turns (its node's rotation stays as placed).
    bool fixedRotation = false;
    /// Velocity the body starts with, units per second.
    Vec2 startVelocity{0, 0};

    /// World x, y of the body: where the last step left it (its node's place before the first).
    Vec2 Position() const;
    /// Where the body will be after the next step if nothing else moves it: a pending
    /// MovePosition target, else Position().
    Vec2 TargetPosition() const;
    /// Puts the body there at once (a jump: contacts see no motion).
    void SetPosition(Vec2 p);
    /// Glides the body to `p` during the next step, as a velocity, so it pushes what it meets
    /// on the way; after the step it stands exactly at `p`. The way to move a kinematic body.
    void MovePosition(Vec2 p);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    /// Adds to what the next step applies at the centre of mass.
    void AddForce(Vec2 v, ForceMode2D mode = ForceMode2D::Force);
    /// The body's mass as Box2D uses it (0 for kinematic and static bodies).
    float Mass() const;

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(FieldList<PhysicsBody2D>& f);

    // --- engine use (Physics2DWorld) ---------------------------------------------------------
    b2Body* Box2DBody() const { return body_; }
    void CreateBox2DBody();
    void DestroyBox2DBody();
    /// Step 2 of the 2D step (see Physics2D.h).
    void BeforeStep(float dt);
    /// Step 4 of the 2D step.
    void AfterStep();
    /// Re-applies `mass` after the shapes changed.
    void RefreshMass();

private:
    b2Body* body_ = nullptr;
    Vec2 force_{0, 0}, impulse_{0, 0};
    bool moving_ = false;  // a MovePosition target is pending
    bool moved_ = false;   // this step glides to target_
    Vec2 target_{0, 0};
    Vec3 lastWritten_{0, 0, 0};  // node position as the last step left it
    bool written_ = false;
    float appliedMass_ = 0;  // `mass` as RefreshMass last applied it
};

}  // namespace eng
