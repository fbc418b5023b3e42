/*
 * Collects pushes between fixed steps and turns them into velocity, then into motion of the node.
 * AddForce and AddTorque only add to private sums, one per mode. Integrate uses the sums up to
 * move the node; for a body driven by another engine, TakeAddedPush hands over the linear ones
 * instead. Both empty the sums, so a push counts once.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

void RigidBody::OnEnable() {
    GetWorld().Service<PhysicsWorld>().Add(this);
}
void RigidBody::OnDisable() {
    // Find, not Service: a World being torn down must not make a new service.
    if (auto* p = GetWorld().FindService<PhysicsWorld>()) p->Remove(this);
}

// Integrate divides by this, so a zero, negative, infinite or NaN mass becomes 1 and the division
// stays defined.
float RigidBody::EffectiveMass() const {
    return (std::isfinite(mass) && mass > 0) ? mass : 1.0f;
}

void RigidBody::AddForce(const Vec3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += v;
            break;
        case ForceMode::Acceleration:
            acceleration_ += v;
            break;
        case ForceMode::Impulse:
            impulse_ += v;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += v;
            break;
    }
}

void RigidBody::AddTorque(const Vec3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += v;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += v;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += v;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += v;
            break;
    }
}

// Torques are cleared along with the rest; kept, they would pile up and all act at the first
// Integrate after the body stops being driven.
RigidBody::AddedPush RigidBody::TakeAddedPush() {
    AddedPush out{force_, acceleration_, impulse_, velocityChange_};
    force_ = acceleration_ = impulse_ = velocityChange_ = Vec3(0, 0, 0);
    torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vec3(0, 0, 0);
    return out;
}

void RigidBody::Integrate(const Vec3& gravity, float dt) {
    Vec3 force = force_, accel = acceleration_, impulse = impulse_, dv = velocityChange_;
    Vec3 torque = torque_, angAccel = angularAcceleration_;
    Vec3 angImpulse = angularImpulse_, dw = angularVelocityChange_;
    force_ = acceleration_ = impulse_ = velocityChange_ = Vec3(0, 0, 0);
    torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vec3(0, 0, 0);
    // Comes after the clearing, so pushes added while kinematic do not burst out once the flag is
    // turned off.
    if (isKinematic) return;

    if (!(std::isfinite(mass) && mass > 0) && !warnedMass_) {
        warnedMass_ = true;
        Log::Warning("RigidBody on '" + Node().Name() + "': mass must be positive; using 1");
    }
    float m = EffectiveMass();

    // Semi-implicit Euler: velocity first, then position from the new velocity.
    Vec3 a = force / m + accel + (useGravity ? gravity : Vec3(0, 0, 0));
    velocity += a * dt + impulse / m + dv;
    // With drag 2 and dt 0.02 the factor is 0.96; from drag 50 up it is 0, so heavy drag stops the
    // body and cannot reverse it. Negative drag counts as 0.
    velocity *= std::max(0.0f, 1.0f - std::max(0.0f, drag) * dt);

    angularVelocity += (torque / m + angAccel) * dt + angImpulse / m + dw;
    angularVelocity *= std::max(0.0f, 1.0f - std::max(0.0f, angularDrag) * dt);

    SceneNode& node = Node();
    node.SetPosition(node.Position() + velocity * dt);
    float rate = glm::length(angularVelocity);
    // The axis is angularVelocity / rate, which has no meaning at rate 0.
    if (rate > 0 && std::isfinite(rate)) {
        Quat turn = glm::angleAxis(rate * dt, angularVelocity / rate);
        // The turn goes on the left because angularVelocity is about world axes, not the node's
        // own.
        node.SetRotation(turn * node.Rotation());
    }
}

void RigidBody::DeclareFields(FieldList<RigidBody>& f) {
    f.Add("mass", &RigidBody::mass);
    f.Add("velocity", &RigidBody::velocity);
    f.Add("angularVelocity", &RigidBody::angularVelocity);
    f.Add("useGravity", &RigidBody::useGravity);
    f.Add("drag", &RigidBody::drag);
    f.Add("angularDrag", &RigidBody::angularDrag);
    f.Add("isKinematic", &RigidBody::isKinematic);
}

}  // namespace eng
