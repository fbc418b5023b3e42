/*
 * Tests the camera's conversions between world points, screen points and rays, and checks them
 * against each other, the matrices and the physics raycast. Most of the tests share a fixture
 * whose camera is moved and turned on a tall screen, so a swapped axis or a forgotten aspect ratio
 * shows up. The last tests cover unusable settings and the choice of the main camera.
 */
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// The tolerance applies to the distance between the points, not to each axis; the message prints
// both points because the distance alone doesn't show which axis is off.
void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(glm::length(a - b), 0, tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                            << b.x << ", " << b.y << ", " << b.z << ")";
}

// A camera off the origin, turned on two axes, on a screen that is not square.
class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() {
        world.GetScreen().SetSize(640, 1136);
        node = world.CreateNode("Main Camera");
        node->SetTag("MainCamera");
        node->SetPosition({1, 2, -10});
        node->SetEulerAngles({10, 30, 0});
        cam = node->AddComponent<Camera>();
    }
    // Half of the 640 by 1136 set in the constructor; the two must be changed together.
    Vec2 Centre() const { return {320, 568}; }
    World world;
    SceneNode* node;
    Camera* cam;
};

TEST_F(CameraFixture, ProjectedPointCastBackHitsItself) {
    const Vec3 points[] = {node->Position() + node->Forward() * 8.0f,
                           node->TransformPoint({2, -3, 12}), node->TransformPoint({-1, 4, 25})};
    for (const Vec3& p : points) {
        Vec3 s = cam->WorldToScreenPoint(p);
        Ray ray = cam->ScreenPointToRay(s);
        // Projects p onto the ray, so GetPoint(along) is the point of the ray's line nearest to p
        // and the distance checked next is how far the ray misses.
        float along = glm::dot(p - ray.origin, ray.direction);
        ExpectVecNear(ray.GetPoint(along), p);

        // And the physics agrees: a small ball there is what the ray hits.
        SceneNode* ball = world.CreateNode("ball");
        ball->SetPosition(p);
        ball->AddComponent<SphereCollider>()->radius = 0.05f;
        // The farthest point is sqrt(1 + 16 + 625), about 25.3, from the camera, so a range of 30
        // reaches all three.
        auto hit = Physics::Raycast(ray, 30);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->node.TryGet(), ball);
        // Removed at once, not at the end of a frame, because no frame runs here and the ball
        // would stay in the scene for the next ray.
        world.DestroyImmediate(ball);
    }
}

TEST_F(CameraFixture, CentreRayIsTheCameraForward) {
    Ray ray = cam->ScreenPointToRay(Vec3(Centre(), 0));
    ExpectVecNear(ray.origin, node->Position(), 1e-5f);
    ExpectVecNear(ray.direction, node->Forward(), 1e-5f);
}

TEST_F(CameraFixture, WorldToScreenPointAxesAndDepth) {
    Vec3 ahead = node->Position() + node->Forward() * 5.0f;
    // A step to the right is perpendicular to forward, so the depth stays 5 and only x leaves the
    // centre.
    Vec3 s = cam->WorldToScreenPoint(ahead + node->Right());
    EXPECT_GT(s.x, 320);
    EXPECT_NEAR(s.y, 568, 1e-2f);
    EXPECT_NEAR(s.z, 5, 1e-4f);
    s = cam->WorldToScreenPoint(ahead + node->Up());
    EXPECT_NEAR(s.x, 320, 1e-2f);
    EXPECT_GT(s.y, 568);
    // The field of view is vertical: the top edge is at tan(30°) of the depth, the right edge
    // at that times the aspect.
    float t = std::tan(glm::radians(30.0f)) * 5;
    // With t about 2.887, the top edge is 2.887 up and the right edge 2.887 · 640 / 1136, about
    // 1.626, to the right.
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead + node->Up() * t).y, 1136, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead + node->Right() * t * (640.0f / 1136)).x, 640, 1e-2f);
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToScreenPoint(node->Position() - node->Forward()).z, 0);
}

TEST_F(CameraFixture, ScreenToWorldPointRoundTrip) {
    Vec3 s(100, 900, 7);
    Vec3 w = cam->ScreenToWorldPoint(s);
    ExpectVecNear(cam->WorldToScreenPoint(w), s, 1e-2f);
    // The z of a screen point is the depth along forward, not the distance from the camera; the
    // two differ away from the centre of the screen.
    EXPECT_NEAR(glm::dot(w - node->Position(), node->Forward()), 7, 1e-4f);
    // At depth 0 the view has shrunk to a single point, so whatever the pixel, the result is the
    // camera's own position.
    ExpectVecNear(cam->ScreenToWorldPoint({100, 900, 0}), node->Position(), 1e-5f);
}

TEST_F(CameraFixture, PointInTheCameraPlaneIsTheCentreNotInfinity) {
    // This point has depth 0, where a perspective divide would divide by zero.
    Vec3 s = cam->WorldToScreenPoint(node->Position() + node->Right() * 3.0f);
    ExpectVecNear(s, {320, 568, 0}, 1e-3f);
}

TEST_F(CameraFixture, MatricesAgreeWithTheConversions) {
    Mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
    Vec3 p = node->TransformPoint({2, -3, 12});
    Vec4 clip = vp * Vec4(p, 1);
    Vec3 ndc = Vec3(clip) / clip.w;
    Vec3 s = cam->WorldToScreenPoint(p);
    // Maps pixels to the -1 to 1 range of the clip volume: x = 0 gives -1, 320 gives 0 and 640
    // gives 1.
    EXPECT_NEAR(ndc.x, 2 * s.x / 640 - 1, 1e-4f);
    EXPECT_NEAR(ndc.y, 2 * s.y / 1136 - 1, 1e-4f);
    // Depth: -1 on the near plane, +1 on the far plane.
    auto depthAt = [&](float d) {
        Vec4 c = vp * Vec4(node->Position() + node->Forward() * d, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(depthAt(cam->nearClip), -1, 1e-4f);
    EXPECT_NEAR(depthAt(cam->farClip), 1, 1e-3f);
    // The view matrix ignores the node's scale.
    Mat4 before = cam->ViewMatrix();
    node->SetLocalScale({3, 3, 3});
    EXPECT_EQ(cam->ViewMatrix(), before);
}

TEST_F(CameraFixture, BadSettingsStayUsable) {
    cam->fieldOfView = std::nanf("");
    cam->nearClip = -1;
    cam->farClip = -5;
    // An empty screen makes the aspect ratio 0/0, on top of the NaN angle and the negative clip
    // distances.
    world.GetScreen().SetSize(0, 0);
    Mat4 p = cam->ProjectionMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j]));
    Ray r = cam->ScreenPointToRay({0, 0, 0});
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
}

TEST(CameraMain, FirstEnabledCameraTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneNode* untagged = world.CreateNode("untagged");
    untagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);

    SceneNode* a = world.CreateNode("a");
    a->SetTag("MainCamera");
    Camera* ca = a->AddComponent<Camera>();
    SceneNode* b = world.CreateNode("b");
    b->SetTag("MainCamera");
    Camera* cb = b->AddComponent<Camera>();
    // Both cameras qualify, and a was created first.
    EXPECT_EQ(Camera::Main(), ca);
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), cb);
    ca->SetEnabled(true);
    // The component is enabled again here, so it is the inactive node alone that rules this camera
    // out.
    a->SetActive(false);
    EXPECT_EQ(Camera::Main(), cb);
    b->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    // A persistent camera comes before the active scene's.
    a->SetActive(true);
    b->SetActive(true);
    world.DontDestroyOnLoad(*b);
    EXPECT_EQ(Camera::Main(), cb);
}

}  // namespace
