#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

constexpr float kDt = 0.02f;

// Runs frames until the World has run `n` more fixed steps (counted by a hook after physics).
class StepCounter {
public:
    explicit StepCounter(World& w) : world_(w) {
        w.AddFrameHook(FramePhase::FixedStep, frame_order::Physics.order + 1, [this] { ++steps_; });
    }
    void RunSteps(int n) {
        int target = steps_ + n;
        while (steps_ < target) world_.Tick(kDt);
        ASSERT_EQ(steps_, target);  // one step per frame at this Δt, never two
    }

private:
    World& world_;
    int steps_ = 0;
};

RigidBody* Body(World& w, float mass = 1, bool gravity = false) {
    RigidBody* b = w.CreateNode("body")->AddComponent<RigidBody>();
    b->mass = mass;
    b->useGravity = gravity;
    return b;
}

TEST(RigidBody, FallsUnderGravityBySemiImplicitEuler) {
    World world;
    StepCounter steps(world);
    RigidBody* b = Body(world, 3, true);
    steps.RunSteps(50);  // one second
    EXPECT_NEAR(b->velocity.y, -9.81f, 1e-3f);
    // Semi-implicit Euler moves by the new velocity each step:
    // y = -g dt² (1 + 2 + ... + 50) = -g dt² · 1275 (the exact fall is -g/2 = -4.905).
    EXPECT_NEAR(b->Node().Position().y, -9.81f * kDt * kDt * 1275, 1e-3f);
    EXPECT_NEAR(b->Node().Position().x, 0, 1e-6f);
}

struct ForceCase {
    const char* label;
    ForceMode mode;
    float expectedVelocity;  // after one step, for (10, 0, 0) on a body of mass 2
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, OneStepThenForgotten) {
    const ForceCase& c = GetParam();
    World world;
    StepCounter steps(world);
    RigidBody* b = Body(world, 2);
    // Two calls before a step add up.
    b->AddForce({6, 0, 0}, c.mode);
    b->AddForce({4, 0, 0}, c.mode);
    EXPECT_EQ(b->velocity, Vec3(0, 0, 0));  // nothing happens before the step
    steps.RunSteps(1);
    EXPECT_NEAR(b->velocity.x, c.expectedVelocity, 1e-5f);
    EXPECT_NEAR(b->Node().Position().x, c.expectedVelocity * kDt, 1e-6f);
    // Consumed by that step: the body then coasts.
    steps.RunSteps(1);
    EXPECT_NEAR(b->velocity.x, c.expectedVelocity, 1e-5f);
    EXPECT_NEAR(b->Node().Position().x, 2 * c.expectedVelocity * kDt, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceModes,
    ::testing::Values(ForceCase{"force_divided_by_mass_over_a_step", ForceMode::Force,
                                10.0f / 2 * kDt},
                      ForceCase{"acceleration_ignores_mass", ForceMode::Acceleration, 10 * kDt},
                      ForceCase{"impulse_divided_by_mass_at_once", ForceMode::Impulse, 10.0f / 2},
                      ForceCase{"velocity_change_at_once", ForceMode::VelocityChange, 10}),
    [](const ::testing::TestParamInfo<ForceCase>& i) { return std::string(i.param.label); });

TEST(RigidBody, KinematicBodyDoesNotMove) {
    World world;
    StepCounter steps(world);
    RigidBody* b = Body(world, 1, true);
    b->isKinematic = true;
    b->Node().SetPosition({1, 2, 3});
    b->velocity = {1, 0, 0};
    b->AddForce({100, 0, 0}, ForceMode::Impulse);
    steps.RunSteps(10);
    EXPECT_EQ(b->Node().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(b->velocity, Vec3(1, 0, 0));
    // Forces given while kinematic are dropped, not saved for later.
    b->isKinematic = false;
    b->useGravity = false;
    steps.RunSteps(1);
    EXPECT_NEAR(b->velocity.x, 1, 1e-6f);
}

// A force added in FixedUpdate acts in the same step (physics runs after FixedUpdate).
struct Pusher : Component {
    RigidBody* body = nullptr;
    void FixedUpdate() override { body->AddForce({1, 0, 0}); }
};

TEST(RigidBody, ForceFromFixedUpdateActsInThatStepAndOnlyWhileInEffect) {
    World world;
    StepCounter steps(world);
    RigidBody* b = Body(world);
    b->Node().AddComponent<Pusher>()->body = b;
    world.Tick(0);  // Start the pusher; no fixed step at zero time
    steps.RunSteps(3);
    EXPECT_NEAR(b->velocity.x, 3 * kDt, 1e-6f);

    b->SetEnabled(false);
    steps.RunSteps(2);
    Vec3 where = b->Node().Position();
    EXPECT_NEAR(b->velocity.x, 3 * kDt, 1e-6f);  // a disabled body is not stepped
    b->SetEnabled(true);
    steps.RunSteps(1);
    EXPECT_GT(b->Node().Position().x, where.x);
}

TEST(RigidBody, DragSlowsAndGravityIsPerWorld) {
    World world;
    StepCounter steps(world);
    RigidBody* b = Body(world, 1, true);
    Physics::SetGravity({0, 0, 0});
    b->velocity = {4, 0, 0};
    b->drag = 10;  // 1 - 10·0.02 = 0.8 a step
    steps.RunSteps(2);
    EXPECT_NEAR(b->velocity.x, 4 * 0.8f * 0.8f, 1e-5f);
    EXPECT_NEAR(b->velocity.y, 0, 1e-6f);
}

TEST(RigidBody, NonPositiveMassCountsAsOneWithAWarning) {
    LogCapture log;
    World world;
    StepCounter steps(world);
    RigidBody* b = Body(world, 0);
    b->AddForce({0, 0, 1}, ForceMode::Impulse);
    steps.RunSteps(1);
    EXPECT_NEAR(b->velocity.z, 1, 1e-6f);
    EXPECT_TRUE(log.Contains("mass"));
}

TEST(RigidBody, AngularVelocityTurnsTheNode) {
    World world;
    StepCounter steps(world);
    RigidBody* b = Body(world);
    b->angularDrag = 0;
    b->angularVelocity = {0, glm::radians(90.0f), 0};  // 90° a second about up
    steps.RunSteps(50);
    EXPECT_NEAR(glm::length(b->Node().Forward() - Vec3(1, 0, 0)), 0, 1e-3f);
}

}  // namespace
