// The 2D physics over Box2D, stepped by a headless World at 50 frames a second (one fixed
// step a frame).
#include <gtest/gtest.h>

#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics2d/CircleShape2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsBody2D.h"
#include "platform/physics2d/SpringJoint2D.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

class Physics2D : public ::testing::Test {
protected:
    World world;
    // The driver is built on world, so it is declared after it: members are constructed in this
    // order and destroyed in reverse, which keeps the world alive as long as the driver.
    headless::HeadlessDriver driver{world, 50};

    // Makes a root node with a body and a circle on it. The node gets z = 0.5, a value a planar
    // simulation has no use for, so a test can tell whether stepping leaves z alone.
    PhysicsBody2D* Circle(const char* name, Vec2 at, float radius,
                          BodyType2D type = BodyType2D::Dynamic) {
        SceneNode* n = world.CreateNode(name);
        n->SetPosition({at.x, at.y, 0.5f});
        auto* body = n->AddComponent<PhysicsBody2D>();
        body->bodyType = type;
        n->AddComponent<CircleShape2D>()->radius = radius;
        return body;
    }
    Vec2 At(PhysicsBody2D* b) {
        Vec3 p = b->Node().Position();
        return {p.x, p.y};
    }
};

TEST_F(Physics2D, ADroppedCircleRestsOnAStaticOneAndItsNodeFollowsInThePlane) {
    // A large static circle stands in for a floor whose top is at y = 0.
    Circle("Floor", {0, -50}, 50, BodyType2D::Static);
    PhysicsBody2D* ball = Circle("Ball", {0, 1}, 0.1f);
    driver.Run(150);  // three seconds
    EXPECT_NEAR(At(ball).x, 0, 1e-3f);
    // The floor circle has its centre at -50 and radius 50, so its top is at 0, and a ball of
    // radius 0.1 rests with its centre at 0.1.
    EXPECT_NEAR(At(ball).y, 0.1f, 0.01f) << "resting on the floor, not through it";
    EXPECT_FLOAT_EQ(ball->Node().Position().z, 0.5f) << "the plane is x-y; z is kept";
    EXPECT_EQ(world.Service<Physics2DWorld>().ShapeCount(), 2);
}

TEST_F(Physics2D, MovePositionGlidesAKinematicBodyThereInOneStepPushingWhatItMeets) {
    world.Service<Physics2DWorld>().SetGravity({0, 0});
    PhysicsBody2D* pusher = Circle("Pusher", {0, 0}, 0.2f, BodyType2D::Kinematic);
    // The radii add up to 0.4 and the centres are 0.45 apart, so there is a gap of 0.05. The first
    // move of 0.05 closes it and the later ones push.
    PhysicsBody2D* ball = Circle("Ball", {0.45f, 0}, 0.2f);
    driver.Step();
    for (int i = 1; i <= 10; ++i) {
        pusher->MovePosition({0.05f * static_cast<float>(i), 0});
        EXPECT_FLOAT_EQ(pusher->TargetPosition().x, 0.05f * static_cast<float>(i));
        driver.Step();
        // The target must be reached within the one step that follows the call; a body that lagged
        // behind would fail here at the step named in the message.
        EXPECT_FLOAT_EQ(At(pusher).x, 0.05f * static_cast<float>(i)) << "step " << i;
    }
    EXPECT_EQ(pusher->Velocity(), Vec2(0, 0)) << "at rest once the move is done";
    // The pusher ends at 0.5, past the ball's starting place of 0.45, so a ball that was left
    // alone or passed through would fail this.
    EXPECT_GT(At(ball).x, 0.5f) << "the glide pushed the ball ahead of it";
}

TEST_F(Physics2D, ForcesAddedToA3DBodyOnTheNodeMoveThe2DBodyAndThe3DStepLeavesIt) {
    world.Service<Physics2DWorld>().SetGravity({0, 0});
    SceneNode* node = world.CreateNode("Ball");
    node->SetPosition({0, 0, 0.5f});
    auto* rb = node->AddComponent<RigidBody>();  // useGravity: the 3D step would drop it
    auto* ball = node->AddComponent<PhysicsBody2D>();
    // The 2D body's mass is the one that counts: a force of 4 on mass 2 gives 2 units/s², and 50
    // steps of 0.02 s bring the velocity to 2.
    ball->mass = 2;
    node->AddComponent<CircleShape2D>()->radius = 0.1f;
    driver.Step();
    for (int i = 0; i < 50; ++i) {
        rb->AddForce({4, 0, 7});  // 2 units/s² along x for one second; z is not in the plane
        driver.Step();
    }
    EXPECT_NEAR(ball->Velocity().x, 2.0f, 1e-3f);
    // Constant acceleration gives 1.0 after one second, but moving by the new velocity each step
    // gives 2 · 0.02² · 1275 = 1.02, hence the wide tolerance.
    EXPECT_NEAR(At(ball).x, 1.0f, 0.03f);
    EXPECT_NEAR(At(ball).y, 0.0f, 1e-5f) << "no 3D gravity";
    EXPECT_NEAR(rb->velocity.x, 2.0f, 1e-3f) << "the 2D velocity is written back";
    EXPECT_FLOAT_EQ(ball->Node().Position().z, 0.5f);
}

TEST_F(Physics2D, ASpringSettlesTwoBodiesAtItsRestLengthAndGoesWithItsBody) {
    world.Service<Physics2DWorld>().SetGravity({0, 0});
    PhysicsBody2D* anchor = Circle("Anchor", {0, 0}, 0.05f, BodyType2D::Kinematic);
    PhysicsBody2D* bob = Circle("Bob", {0.6f, 0}, 0.05f);
    auto* spring = bob->Node().AddComponent<SpringJoint2D>();
    spring->connectedBody = anchor;
    spring->distance = 0.3f;
    spring->frequency = 3;
    spring->dampingRatio = 0.7f;
    // Four seconds are twelve periods at 3 Hz, so with this damping the swing from 0.6 to the rest
    // length of 0.3 has died out.
    driver.Run(200);
    EXPECT_TRUE(spring->InSimulation());
    EXPECT_NEAR(glm::distance(At(bob), At(anchor)), 0.3f, 0.01f);

    // The anchor's node goes: Box2D takes the spring with the body, and the component knows.
    world.Destroy(&anchor->Node());
    // Destroy takes effect during a frame, not in the call, so one step has to run before the
    // spring is asked.
    driver.Step();
    EXPECT_FALSE(spring->InSimulation());
    EXPECT_EQ(world.Service<Physics2DWorld>().SpringCount(), 0);
    // The spring component is still on the bob with its connected body gone; further steps must
    // cope with that.
    driver.Run(5);
}

TEST_F(Physics2D, ACircleOnAChildNodeJoinsItsParentsBodyWhereItStands) {
    world.Service<Physics2DWorld>().SetGravity({0, -10});
    SceneNode* root = world.CreateNode("Cluster");
    root->SetPosition({1, 2, 0});
    auto* body = root->AddComponent<PhysicsBody2D>();
    SceneNode* part = world.CreateNode("Part", root);
    part->SetLocalPosition({0.5f, 0, 0});
    auto* circle = part->AddComponent<CircleShape2D>();
    circle->radius = 0.1f;
    driver.Step();
    // The circle has no body on its own node, so it has to find the one on its parent. This must
    // hold before Body() means anything.
    ASSERT_TRUE(circle->InSimulation());
    EXPECT_EQ(circle->Body(), body);
    EXPECT_GT(body->Mass(), 0.0f);
    driver.Run(10);
    EXPECT_LT(root->Position().y, 2.0f) << "the body falls";
    // The body moves the root and the part follows as its child, so the offset of 0.5 stays the
    // same while both fall.
    EXPECT_NEAR(part->Position().x - root->Position().x, 0.5f, 1e-4f);
}

TEST_F(Physics2D, AGameCodeMoveOfTheNodeIsAJumpOfTheBody) {
    world.Service<Physics2DWorld>().SetGravity({0, 0});
    PhysicsBody2D* ball = Circle("Ball", {0, 0}, 0.1f);
    driver.Step();
    // With no gravity and no velocity the body would stay at the origin, so the position read
    // after the step can only come from this write to the node.
    ball->Node().SetPosition({3, 4, 0.5f});
    driver.Step();
    EXPECT_NEAR(ball->Position().x, 3, 1e-5f);
    EXPECT_NEAR(ball->Position().y, 4, 1e-5f);
}

TEST_F(Physics2D, ASceneReloadTakesEveryBodyShapeAndSpringAway) {
    // The builder makes its nodes through the fixture's helper, which uses the same world, so it
    // can run again for the reload below.
    world.RegisterSceneBuilder("Pile", [this](World&, Scene&) {
        PhysicsBody2D* a = Circle("A", {0, 0}, 0.1f, BodyType2D::Kinematic);
        PhysicsBody2D* b = Circle("B", {0.3f, 0}, 0.1f);
        b->Node().AddComponent<SpringJoint2D>()->connectedBody = a;
    });
    world.LoadSceneNow("Pile");
    driver.Run(3);
    Physics2DWorld& physics = world.Service<Physics2DWorld>();
    EXPECT_EQ(physics.BodyCount(), 2);
    EXPECT_EQ(physics.SpringCount(), 1);
    world.LoadScene("Pile");
    driver.Run(3);
    // If the first load's objects stayed in the simulation, the counts would be doubled: 4 bodies,
    // 4 shapes and 2 springs.
    EXPECT_EQ(physics.BodyCount(), 2) << "the old scene's bodies left with it";
    EXPECT_EQ(physics.ShapeCount(), 2);
    EXPECT_EQ(physics.SpringCount(), 1);
}

}  // namespace
