/*
 * Finds the nearest collider along a ray and steps force-driven bodies. Colliders and bodies
 * register themselves in weak lists; a ray cast walks one list and asks each eligible collider for
 * its hit, while the fixed-step hook walks the other and integrates each eligible body. The static
 * entry points forward to the current World's service, which also holds the gravity used by the
 * step.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/WeakList.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Ray::Ray(const Vec3& o, const Vec3& d) : origin(o), direction(0, 0, 0) {
    float len = glm::length(d);
    // Finite components can still give an infinite length: 1e30 squared overflows a float. Such a
    // direction stays zero, as dividing by that length would not give a unit vector.
    if (Finite(d) && len > 0 && std::isfinite(len)) direction = d / len;
}

// --- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) {
    // The World drops its hooks before its services, so `this` outlives the hook.
    world.AddFrameHook(frame_order::Physics,
                       [this] { Step(static_cast<float>(Time::kFixedDeltaTime)); });
}

void PhysicsWorld::Add(Collider* c) {
    AddUniqueWeak(colliders_, c);
}
void PhysicsWorld::Remove(Collider* c) {
    RemoveWeak(colliders_, c);
}
void PhysicsWorld::Add(RigidBody* b) {
    AddUniqueWeak(bodies_, b);
}
void PhysicsWorld::Remove(RigidBody* b) {
    RemoveWeak(bodies_, b);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                uint32_t layerMask) const {
    if (!(maxDistance >= 0) || !Finite(ray.origin) || ray.direction == Vec3(0, 0, 0))
        return std::nullopt;
    std::optional<RaycastHit> best;
    for (auto& w : colliders_) {
        // The locked pointer keeps the collider alive while it is tested; an expired entry is
        // skipped.
        auto c = w.lock();
        if (!c || !c->IsActiveAndEnabled()) continue;
        SceneNode& node = c->Node();
        int layer = node.Layer();
        // The range test must come before the shift, since shifting by a negative count or by 32
        // and more is undefined. Layer 5, for example, tests mask bit 0x20.
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        auto hit = c->Intersect(ray);
        if (!hit || hit->distance > maxDistance) continue;
        if (best && hit->distance >= best->distance) continue;
        best = RaycastHit{ray.GetPoint(hit->distance), hit->normal, hit->distance,
                          Handle<Collider>(c), Handle<SceneNode>(&node)};
    }
    return best;
}

void PhysicsWorld::Step(float dt) {
    // By index, without a copy (the step runs 50 times a second and must not allocate):
    // Integrate only moves its own node, so nothing joins or leaves the list during the walk;
    // a body added by some future hook would be appended and stepped too.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        auto b = bodies_[i].lock();
        // A skipped body keeps the pushes added to it. For a driven one, TakeAddedPush collects
        // them.
        if (b && b->IsActiveAndEnabled() && !b->DrivenElsewhere()) b->Integrate(gravity, dt);
    }
}

// --- Physics ---------------------------------------------------------------------------------

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    if (!World::HasCurrent()) return std::nullopt;
    return World::Current().Service<PhysicsWorld>().Raycast(ray, maxDistance, layerMask);
}

Vec3 Physics::Gravity() {
    // The same value a new PhysicsWorld starts with.
    if (!World::HasCurrent()) return Vec3(0, -9.81f, 0);
    return World::Current().Service<PhysicsWorld>().gravity;
}

void Physics::SetGravity(const Vec3& g) {
    // Without a World the value is dropped, not kept for a later one.
    if (World::HasCurrent()) World::Current().Service<PhysicsWorld>().gravity = g;
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<RigidBody>("RigidBody");
    registry.Register<RigidBody>("PhysicsBody");
}

}  // namespace eng
