#pragma once
// 2D physics of the engine layer over Box2D 2.4: bodies (PhysicsBody2D) made of circles
// (CircleShape2D) that collide with each other, springs between two bodies (SpringJoint2D),
// stepped on the fixed step. The plane is the world's x-y plane; z is left alone. The only
// user today is the slime demo, whose blobs are clusters of circles.
//
// Each World has one Physics2DWorld service (made on first use) owning the Box2D world. It
// steps at frame_order::Physics2D (FrameOrder.h), after the 3D step, by Time::kFixedDeltaTime:
//  1. shapes and springs whose bodies exist join the simulation (they may be enabled in any
//     order);
//  2. every body takes what game code did since the last step: a node moved by game code
//     (not by this step) is put where it now is; MovePosition targets become a velocity for
//     this one step; forces, and the forces added to a 3D RigidBody on the same node
//     (RigidBody.h), are applied;
//  3. Box2D steps (8 velocity and 3 position iterations);
//  4. every non-static body's node is set to the body's world position (x, y; z kept) and its
//     rotation to the body's angle about z; a MovePosition target is then exactly reached.
// A step allocates nothing once every body, shape and spring has joined.
//
// Box2D is a unit-size engine: it works best for shapes from 0.05 to 10 units.

#include <memory>
#include <vector>

#include "platform/core/Math.h"

class b2World;
class b2Body;

namespace eng {

class World;
class ComponentRegistry;
class PhysicsBody2D;
class CircleShape2D;
class SpringJoint2D;

/// Per-World state of the 2D physics (see the header).
class Physics2DWorld {
public:
    /// Velocity and position iterations of every step.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit Physics2DWorld(World& world);
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    /// Acceleration of every body (times its gravityScale), units/s².
    Vec2 Gravity() const;
    void SetGravity(Vec2 g);

    /// One step of `dt` seconds (the frame hook calls it with Time::kFixedDeltaTime).
    void Step(float dt);

    /// Bodies, shapes and springs in the simulation now (for tests and tools).
    int BodyCount() const;
    int ShapeCount() const;
    int SpringCount() const;

    // Engine use: components join on OnEnable and leave on OnDisable.
    void Add(PhysicsBody2D* body);
    void Remove(PhysicsBody2D* body);
    void Add(CircleShape2D* shape);
    void Remove(CircleShape2D* shape);
    void Add(SpringJoint2D* spring);
    void Remove(SpringJoint2D* spring);
    b2World& Box2D() { return *world_; }

private:
    void JoinPending();
    class Listener;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<std::weak_ptr<PhysicsBody2D>> bodies_;
    std::vector<std::weak_ptr<CircleShape2D>> shapes_;
    std::vector<std::weak_ptr<SpringJoint2D>> springs_;
    bool pending_ = false;  // a shape or spring waits for its body
    int hook_ = 0;
    World& engineWorld_;
};

/// Registers PhysicsBody2D, CircleShape2D and SpringJoint2D for scene files.
void RegisterPhysics2DComponents(ComponentRegistry& registry);

}  // namespace eng
