#pragma once
// A body moved by forces. Each fixed step (0.02 s of scaled time) its PhysicsWorld applies
// what was added since the last step, then gravity and drag, and moves the node by
// semi-implicit Euler:
//
//   v += (F / mass + A + gravity) * dt + J / mass + dV      (F force, A acceleration,
//   v *= max(0, 1 - drag * dt)                               J impulse, dV velocity change)
//   position += v * dt
//
// and likewise the rotation from the angular velocity. Bodies do not collide with anything.
//
// A body on the node of a 2D body (platform/physics2d/PhysicsBody2D.h) is driven by it: the 3D
// step leaves it alone, and the 2D step takes what was added to it (AddForce) into Box2D, in
// the x-y plane, and writes the 2D body's velocity back into `velocity`. So a component written
// against 3D bodies (a force toward a centre, say) also pushes bodies that collide in 2D.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

namespace eng {

/// How AddForce reads its vector.
enum class ForceMode : int {
    Force = 0,           ///< units·mass/s², spread over the next step, divided by mass
    Acceleration = 1,    ///< units/s², spread over the next step, mass ignored
    Impulse = 2,         ///< units·mass/s, applied at once at the next step, divided by mass
    VelocityChange = 3,  ///< units/s, applied at once at the next step, mass ignored
};

class RigidBody : public Component {
public:
    /// Positive. A mass that is not a positive finite number counts as 1 (with a warning).
    float mass = 1;
    /// World units per second.
    Vec3 velocity{0, 0, 0};
    /// Radians per second about each world axis (the length is the turn rate).
    Vec3 angularVelocity{0, 0, 0};
    bool useGravity = true;
    /// Linear damping per second; 0 keeps the speed.
    float drag = 0;
    /// Angular damping per second.
    float angularDrag = 0.05f;
    /// A kinematic body is not moved by the physics: forces are dropped, velocity is kept
    /// as set but not integrated; game code places it.
    bool isKinematic = false;

    /// Adds to what the next fixed step applies; everything added accumulates until then.
    void AddForce(const Vec3& v, ForceMode mode = ForceMode::Force);
    /// Adds to the angular velocity at the next step; the vector is in radians per second
    /// (VelocityChange / Acceleration) or divided by the mass (Impulse / Force). The body
    /// has no inertia tensor: a unit sphere's is assumed.
    void AddTorque(const Vec3& v, ForceMode mode = ForceMode::Force);

    /// Mass as the integration uses it.
    float EffectiveMass() const;

    /// One step of `dt` seconds (called by PhysicsWorld).
    void Integrate(const Vec3& gravity, float dt);

    /// What AddForce added since the last step, by mode.
    struct AddedPush {
        Vec3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocityChange{0, 0, 0};
    };
    /// Engine use: another physics engine moves this body's node (see the header). While set,
    /// PhysicsWorld does not integrate the body.
    void SetDrivenElsewhere(bool on) { drivenElsewhere_ = on; }
    bool DrivenElsewhere() const { return drivenElsewhere_; }
    /// Engine use: hands over (and clears) what was added since the last step; torques are
    /// dropped.
    AddedPush TakeAddedPush();

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(FieldList<RigidBody>& f);

private:
    Vec3 force_{0, 0, 0}, acceleration_{0, 0, 0}, impulse_{0, 0, 0}, velocityChange_{0, 0, 0};
    Vec3 torque_{0, 0, 0}, angularAcceleration_{0, 0, 0};
    Vec3 angularImpulse_{0, 0, 0}, angularVelocityChange_{0, 0, 0};
    bool warnedMass_ = false;
    bool drivenElsewhere_ = false;
};

/// The name used by the game's demo scenes.
using PhysicsBody = RigidBody;

}  // namespace eng
