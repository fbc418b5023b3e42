#include "platform/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/core/WeakList.h"
#include "platform/physics2d/CircleShape2D.h"
#include "platform/physics2d/PhysicsBody2D.h"
#include "platform/physics2d/SpringJoint2D.h"
#include "platform/scene/FrameOrder.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

/// Tells shapes and springs that Box2D destroyed their fixture or joint along with a body.
class Physics2DWorld::Listener : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        if (auto* s = reinterpret_cast<SpringJoint2D*>(joint->GetUserData().pointer)) s->Forget();
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (auto* c = reinterpret_cast<CircleShape2D*>(fixture->GetUserData().pointer)) c->Forget();
    }
};

Physics2DWorld::Physics2DWorld(World& world)
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<Listener>()),
      engineWorld_(world) {
    world_->SetDestructionListener(listener_.get());
    // The World drops its hooks before its services, so `this` outlives the hook.
    hook_ = world.AddFrameHook(frame_order::Physics2D,
                               [this] { Step(static_cast<float>(Time::kFixedDeltaTime)); });
}

Physics2DWorld::~Physics2DWorld() {
    // Components that outlive the service (held by a Ref) must not touch the Box2D world.
    for (auto& w : shapes_)
        if (auto s = w.lock()) s->Forget();
    for (auto& w : springs_)
        if (auto s = w.lock()) s->Forget();
    for (auto& w : bodies_)
        if (auto b = w.lock()) b->DestroyBox2DBody();
    engineWorld_.RemoveFrameHook(hook_);
}

Vec2 Physics2DWorld::Gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void Physics2DWorld::SetGravity(Vec2 g) {
    world_->SetGravity(b2Vec2(g.x, g.y));
}

void Physics2DWorld::Add(PhysicsBody2D* body) {
    AddUniqueWeak(bodies_, body);
    body->CreateBox2DBody();
    pending_ = true;  // its shapes and springs may be waiting for it
}

void Physics2DWorld::Remove(PhysicsBody2D* body) {
    RemoveWeak(bodies_, body);
    body->DestroyBox2DBody();  // its fixtures and springs go with it (the listener says so)
    pending_ = true;           // shapes under it may join a body further up
}

void Physics2DWorld::Add(CircleShape2D* shape) {
    AddUniqueWeak(shapes_, shape);
    pending_ = true;
}

void Physics2DWorld::Remove(CircleShape2D* shape) {
    RemoveWeak(shapes_, shape);
    shape->Leave();
}

void Physics2DWorld::Add(SpringJoint2D* spring) {
    AddUniqueWeak(springs_, spring);
    pending_ = true;
}

void Physics2DWorld::Remove(SpringJoint2D* spring) {
    RemoveWeak(springs_, spring);
    spring->Leave();
}

void Physics2DWorld::JoinPending() {
    if (!pending_) return;
    bool waiting = false;
    for (auto& w : shapes_)
        if (auto s = w.lock(); s && !s->TryJoin()) waiting = true;
    for (auto& w : springs_)
        if (auto s = w.lock(); s && !s->TryJoin()) waiting = true;
    pending_ = waiting;
}

void Physics2DWorld::Step(float dt) {
    JoinPending();
    // By index: the steps below only move nodes and Box2D bodies; nothing joins or leaves.
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (auto b = bodies_[i].lock()) b->BeforeStep(dt);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (auto b = bodies_[i].lock()) b->AfterStep();
}

int Physics2DWorld::BodyCount() const {
    return world_->GetBodyCount();
}

int Physics2DWorld::ShapeCount() const {
    int n = 0;
    for (auto& w : shapes_)
        if (auto s = w.lock(); s && s->InSimulation()) ++n;
    return n;
}

int Physics2DWorld::SpringCount() const {
    return world_->GetJointCount();
}

void RegisterPhysics2DComponents(ComponentRegistry& registry) {
    registry.Register<PhysicsBody2D>("PhysicsBody2D");
    registry.Register<CircleShape2D>("CircleShape2D");
    registry.Register<SpringJoint2D>("SpringJoint2D");
}

}  // namespace eng
