/*
 * Puts a circle fixture on the Box2D body of the nearest PhysicsBody2D at or above the node.
 * Enabling only registers the component; Physics2DWorld then calls TryJoin before its steps until
 * that body exists. Disabling ends in Leave, which destroys the fixture, unless Box2D destroyed it
 * with the body and Forget already cleared the pointers.
 */
#include "platform/physics2d/CircleShape2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsBody2D.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

namespace {
PhysicsBody2D* FirstBodyUp(SceneNode& from) {
    for (SceneNode* n = &from; n; n = n->Parent())
        if (auto* b = n->GetComponent<PhysicsBody2D>()) return b;
    return nullptr;
}
}  // namespace

PhysicsBody2D* CircleShape2D::Body() const {
    PhysicsBody2D* b = FirstBodyUp(Node());
    return b && b->IsActiveAndEnabled() ? b : nullptr;
}

void CircleShape2D::OnEnable() {
    GetWorld().Service<Physics2DWorld>().Add(this);
}

void CircleShape2D::OnDisable() {
    if (auto* w = GetWorld().FindService<Physics2DWorld>()) w->Remove(this);
}

bool CircleShape2D::TryJoin() {
    if (fixture_) return true;
    PhysicsBody2D* body = Body();
    b2Body* b2 = body ? body->Box2DBody() : nullptr;
    if (!b2) {
        // A body that is disabled or not yet created is waited for silently; the warning is for no
        // body at all.
        if (!FirstBodyUp(Node()) && !warned_) {
            warned_ = true;
            Log::Warning("CircleShape2D on '" + Node().Name() +
                         "': no PhysicsBody2D on its node or above it; it does not collide");
        }
        return false;
    }
    // Where the node stands in the body's frame, now.
    Vec3 world = Node().Position();
    // Undoes the body's place and angle: for a body at (2, 0) turned 90 degrees, a node at (2, 1)
    // gives (1, 0). This is worked out once, at joining.
    b2Vec2 local = b2->GetLocalPoint(b2Vec2(world.x, world.y));
    b2CircleShape circle;
    circle.m_p.Set(local.x + (std::isfinite(offset.x) ? offset.x : 0),
                   local.y + (std::isfinite(offset.y) ? offset.y : 0));
    circle.m_radius = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
    b2FixtureDef def;
    def.shape = &circle;
    def.density = std::isfinite(density) ? std::max(0.0f, density) : 0.0f;
    def.friction = std::isfinite(friction) ? std::max(0.0f, friction) : 0.0f;
    def.restitution = std::isfinite(restitution) ? std::clamp(restitution, 0.0f, 1.0f) : 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D clones the shape, so the local circle may go out of scope.
    fixture_ = b2->CreateFixture(&def);
    joined_ = body;
    // Adding a fixture with density makes Box2D recompute the mass from the shapes, which would
    // replace a mass set on the body.
    body->RefreshMass();
    return true;
}

void CircleShape2D::Leave() {
    if (!fixture_) return;
    // Read first, because the fixture is gone after DestroyFixture, which also recomputes the
    // mass.
    b2Body* b2 = fixture_->GetBody();
    b2->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (joined_ && joined_->Box2DBody() == b2) joined_->RefreshMass();
    joined_ = nullptr;
}

// The bounds match the clamps in TryJoin, which also cover values set from code.
void CircleShape2D::DeclareFields(FieldList<CircleShape2D>& f) {
    f.Add("radius", &CircleShape2D::radius).Min(0);
    f.Add("offset", &CircleShape2D::offset);
    f.Add("density", &CircleShape2D::density).Min(0);
    f.Add("friction", &CircleShape2D::friction).Min(0);
    f.Add("restitution", &CircleShape2D::restitution).Range(0, 1);
}

}  // namespace eng
