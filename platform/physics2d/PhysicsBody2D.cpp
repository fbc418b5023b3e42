/*
 * Keeps a Box2D body and its scene node in step, in both directions. Enabling registers with
 * Physics2DWorld, which has the Box2D body created; around the Box2D step, BeforeStep carries
 * settings, node moves and collected pushes in, and AfterStep carries the result out to the node.
 * lastWritten_ links the two: a node found elsewhere than recorded there was moved by other code.
 * Forces and MovePosition targets are only stored when called and take effect in BeforeStep.
 */
#include "platform/physics2d/PhysicsBody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/physics/RigidBody.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

// An integer outside the enum ends up dynamic.
b2BodyType ToBox2D(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

void PhysicsBody2D::OnEnable() {
    // A 3D body on the same node is driven from here on (RigidBody.h).
    if (auto* rb = Node().GetComponent<RigidBody>()) rb->SetDrivenElsewhere(true);
    GetWorld().Service<Physics2DWorld>().Add(this);
}

void PhysicsBody2D::OnDisable() {
    if (auto* rb = Node().GetComponent<RigidBody>()) rb->SetDrivenElsewhere(false);
    // Find, not Service: a World being torn down must not make a new service.
    if (auto* w = GetWorld().FindService<Physics2DWorld>()) w->Remove(this);
}

void PhysicsBody2D::CreateBox2DBody() {
    if (body_) return;
    b2BodyDef def;
    def.type = ToBox2D(bodyType);
    Vec3 p = Node().Position();
    def.position.Set(p.x, p.y);
    // Nodes use degrees and Box2D radians, so 90 becomes about 1.571; AfterStep converts back.
    def.angle = Node().EulerAngles().z * kPi / 180.0f;
    if (Finite(startVelocity)) def.linearVelocity.Set(startVelocity.x, startVelocity.y);
    def.linearDamping = std::max(0.0f, Finite(linearDamping, 0));
    def.angularDamping = std::max(0.0f, Finite(angularDamping, 0));
    def.fixedRotation = fixedRotation;
    def.gravityScale = Finite(gravityScale, 1);
    body_ = GetWorld().Service<Physics2DWorld>().Box2D().CreateBody(&def);
    // Recording the starting place keeps the first BeforeStep from taking it for a move, while a
    // node moved between enabling and that step is still noticed.
    lastWritten_ = p;
    written_ = true;
    RefreshMass();
}

// Forces and a target still pending go with the body, so they cannot act on the next one. That one
// starts from startVelocity, not from the speed this one had.
void PhysicsBody2D::DestroyBox2DBody() {
    if (!body_) return;
    if (auto* w = GetWorld().FindService<Physics2DWorld>()) w->Box2D().DestroyBody(body_);
    body_ = nullptr;
    moving_ = moved_ = false;
    force_ = impulse_ = Vec2(0, 0);
}

void PhysicsBody2D::RefreshMass() {
    appliedMass_ = mass;
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Returns to the mass the shapes give, so the ratio below is not taken from an earlier
    // override.
    body_->ResetMassData();
    if (!(std::isfinite(mass) && mass > 0)) return;
    // Keep the centre the shapes give and scale the inertia with the mass.
    b2MassData data;
    body_->GetMassData(&data);
    // If the shapes give mass 2 and inertia 1, a set mass of 6 makes the ratio 3 and the inertia
    // 3. Where they give no inertia, a small one stands in: 0.02 for mass 2.
    float ratio = data.mass > 0 ? mass / data.mass : 1.0f;
    data.I = data.I > 0 ? data.I * ratio : mass * 0.01f;
    data.mass = mass;
    body_->SetMassData(&data);
}

Vec2 PhysicsBody2D::Position() const {
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    Vec3 p = Node().Position();
    return {p.x, p.y};
}

Vec2 PhysicsBody2D::TargetPosition() const {
    return moving_ ? target_ : Position();
}

// A jump also cancels a pending MovePosition target, which would otherwise pull the body away
// again at the next step.
void PhysicsBody2D::SetPosition(Vec2 p) {
    if (!Finite(p)) return;
    moving_ = false;
    if (body_) body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
    SceneNode& node = Node();
    Vec3 at = node.Position();
    node.SetPosition({p.x, p.y, at.z});
    // Read back instead of using p, because BeforeStep compares exactly: any rounding inside the
    // node would look like a move by game code.
    lastWritten_ = node.Position();
    written_ = true;
}

// Only the last target before a step counts, since each call replaces the one before.
void PhysicsBody2D::MovePosition(Vec2 p) {
    if (!Finite(p)) return;
    target_ = p;
    moving_ = true;
}

Vec2 PhysicsBody2D::Velocity() const {
    if (!body_) return startVelocity;
    return {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
}

// Without a Box2D body the value goes into startVelocity, so CreateBox2DBody picks it up.
void PhysicsBody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) return;
    if (body_)
        body_->SetLinearVelocity(b2Vec2(v.x, v.y));
    else
        startVelocity = v;
}

// A single NaN would spoil the whole sum, so such a vector is dropped here. Pushes added before
// the body exists wait for its first step.
void PhysicsBody2D::AddForce(Vec2 v, ForceMode2D mode) {
    if (!Finite(v)) return;
    (mode == ForceMode2D::Impulse ? impulse_ : force_) += v;
}

float PhysicsBody2D::Mass() const {
    return body_ ? body_->GetMass() : 0.0f;
}

void PhysicsBody2D::BeforeStep(float dt) {
    if (!body_) return;
    SceneNode& node = Node();
    // Game code moved the node since the last step: the body jumps there.
    Vec3 now = node.Position();
    // Any difference counts, even in z alone, where the jump leads to the same x, y.
    if (written_ && now != lastWritten_) {
        body_->SetTransform(b2Vec2(now.x, now.y), body_->GetAngle());
        lastWritten_ = now;
    }
    // The fields may have changed since the body was made (code that sets them after
    // AddComponent): the step uses them as they are now.
    if (body_->GetType() != ToBox2D(bodyType)) body_->SetType(ToBox2D(bodyType));
    body_->SetGravityScale(Finite(gravityScale, 1));
    body_->SetLinearDamping(std::max(0.0f, Finite(linearDamping, 0)));
    body_->SetAngularDamping(std::max(0.0f, Finite(angularDamping, 0)));
    body_->SetFixedRotation(fixedRotation);
    if (mass != appliedMass_) RefreshMass();
    if (body_->GetType() == b2_staticBody) return;

    // What was added to a 3D body on this node goes into Box2D, in the plane.
    if (auto* rb = node.GetComponent<RigidBody>()) {
        // Repeated here for a RigidBody that was added after this component was enabled.
        rb->SetDrivenElsewhere(true);
        RigidBody::AddedPush push = rb->TakeAddedPush();
        // Box2D divides by its own mass, so multiplying by it first cancels out: acceleration 10
        // at mass 2 becomes force 20 and acts as 10 again. The mass field of the 3D body plays no
        // part.
        float m = body_->GetMass();
        Vec3 f = push.force + push.acceleration * m;
        Vec3 j = push.impulse + push.velocityChange * m;
        force_ += Vec2(f.x, f.y);
        impulse_ += Vec2(j.x, j.y);
    }
    // Applying a force wakes the body, so zero sums are skipped to let a resting one sleep.
    if (force_ != Vec2(0, 0) && Finite(force_))
        body_->ApplyForceToCenter(b2Vec2(force_.x, force_.y), true);
    if (impulse_ != Vec2(0, 0) && Finite(impulse_))
        body_->ApplyLinearImpulseToCenter(b2Vec2(impulse_.x, impulse_.y), true);
    force_ = impulse_ = Vec2(0, 0);

    // moved_ carries the glide over to AfterStep, while moving_ is cleared below so that a target
    // serves one step.
    moved_ = moving_ && dt > 0;
    if (moved_) {
        b2Vec2 at = body_->GetPosition();
        // Going from x 1 to 1.5 in 0.02 s takes 25 units per second. Being set after the impulses,
        // this replaces what they did to the velocity.
        body_->SetLinearVelocity(b2Vec2((target_.x - at.x) / dt, (target_.y - at.y) / dt));
        body_->SetAwake(true);
    }
    moving_ = false;
}

void PhysicsBody2D::AfterStep() {
    if (!body_ || body_->GetType() == b2_staticBody) return;
    if (moved_) {
        // A kinematic body stands exactly at its target, at rest unless moved again; a dynamic
        // one keeps where contacts let it get, with the velocity it has.
        if (body_->GetType() == b2_kinematicBody) {
            body_->SetTransform(b2Vec2(target_.x, target_.y), body_->GetAngle());
            body_->SetLinearVelocity(b2Vec2(0, 0));
        }
        moved_ = false;
    }
    SceneNode& node = Node();
    b2Vec2 p = body_->GetPosition();
    Vec3 at = node.Position();
    node.SetPosition({p.x, p.y, at.z});
    if (!fixedRotation) {
        Vec3 e = node.EulerAngles();
        node.SetEulerAngles({e.x, e.y, body_->GetAngle() * 180.0f / kPi});
    }
    // Recorded after both writes to the node, so the next BeforeStep does not mistake them for a
    // move by game code.
    lastWritten_ = node.Position();
    written_ = true;
    if (auto* rb = node.GetComponent<RigidBody>()) {
        b2Vec2 v = body_->GetLinearVelocity();
        // One way only: a velocity that game code writes to the 3D body is overwritten here and
        // does not reach Box2D.
        rb->velocity = {v.x, v.y, 0};
    }
}

// The current velocity is not a field, so a loaded body begins with startVelocity.
void PhysicsBody2D::DeclareFields(FieldList<PhysicsBody2D>& f) {
    f.Add("bodyType", &PhysicsBody2D::bodyType);
    f.Add("mass", &PhysicsBody2D::mass).Min(0);
    f.Add("gravityScale", &PhysicsBody2D::gravityScale);
    f.Add("linearDamping", &PhysicsBody2D::linearDamping).Min(0);
    f.Add("angularDamping", &PhysicsBody2D::angularDamping).Min(0);
    f.Add("fixedRotation", &PhysicsBody2D::fixedRotation);
    f.Add("startVelocity", &PhysicsBody2D::startVelocity);
}

}  // namespace eng
