#pragma once
// 3D physics of the engine layer: ray casts against box and sphere colliders, and
// force-driven rigid bodies stepped on the fixed step. The only physics the game needs is
// "which node did a touch ray hit" and bodies pushed by forces; there are no contacts.
//
// Each World has one PhysicsWorld service holding its colliders and bodies. It steps bodies
// at frame_order::Physics (FrameOrder.h), after every component's FixedUpdate of that step, so
// forces added in FixedUpdate act in the same step.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneNode.h"

namespace eng {

class World;
class Collider;
class RigidBody;
class ComponentRegistry;

/// A half-line. The constructor normalises `direction`; a zero (or non-finite) direction
/// stays zero and such a ray hits nothing.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d);
    /// origin + direction * distance.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Vec3 point{0, 0, 0};   ///< world position of the hit
    Vec3 normal{0, 0, 0};  ///< unit surface normal there, pointing out of the shape
    float distance = 0;    ///< from the ray's origin, world units
    Handle<Collider> collider;
    Handle<SceneNode> node;  ///< the collider's node
};

/// Per-World state of the physics: registered colliders and bodies, gravity, the step hook.
/// Made on first use through World::Service<PhysicsWorld>().
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);

    /// Acceleration of bodies with useGravity, in units/s².
    Vec3 gravity{0, -9.81f, 0};

    /// Nearest hit within `maxDistance` (inclusive) among colliders in effect whose node's
    /// layer is in `layerMask`. Equal distances go to the collider enabled first.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const;

    /// Advances every body in effect by `dt` seconds (the World calls this each fixed step).
    void Step(float dt);

    // Engine use: colliders and bodies join on OnEnable and leave on OnDisable.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(RigidBody* b);
    void Remove(RigidBody* b);

private:
    std::vector<std::weak_ptr<Collider>> colliders_;
    std::vector<std::weak_ptr<RigidBody>> bodies_;
};

/// Entry points for game code; all act on World::Current().
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Nearest hit of `ray` within `maxDistance` against layers in `layerMask`, or none.
    /// Colliders that are disabled, on nodes inactive in the hierarchy or on layers outside
    /// the mask are ignored; a ray starting inside a collider does not hit that collider.
    /// A negative or NaN maxDistance hits nothing. Without a running World: none.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             uint32_t layerMask = Layers::kDefaultRaycastLayers);
    /// The running World's gravity (units/s²).
    static Vec3 Gravity();
    static void SetGravity(const Vec3& g);
};

/// Registers BoxCollider, SphereCollider and RigidBody (also under the name "PhysicsBody").
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace eng
