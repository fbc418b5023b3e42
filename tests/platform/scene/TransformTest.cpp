/*
 * Checks the rotation conventions and the parent-child arithmetic of scene nodes. World values are
 * derived from local ones through the parent chain, and setting a world value or reparenting
 * solves for the local values again. Results are compared within a tolerance, and rotations as
 * orientations rather than by their components, because different angles can describe the same
 * turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/headless/HeadlessDriver.h"

using namespace eng;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Euler, AxesTurnAsDocumented) {
    ExpectNear(QuatFromEuler({0, 90, 0}) * axis::Forward, axis::Right);
    // A positive turn about X tips forward downwards.
    ExpectNear(QuatFromEuler({90, 0, 0}) * axis::Forward, -axis::Up);
    ExpectNear(QuatFromEuler({0, 0, 90}) * axis::Right, axis::Up);
    // Z applies first, then X, then Y.
    Quat q = QuatFromEuler({30, 40, 50});
    // In a product the rightmost factor acts first, so this reads Z, X, Y from right to left.
    Quat manual = QuatFromEuler({0, 40, 0}) * QuatFromEuler({30, 0, 0}) * QuatFromEuler({0, 0, 50});
    EXPECT_TRUE(SameRotation(q, manual));
}

TEST(Euler, RoundTripsThroughQuaternion) {
    // Includes negative angles, more than a full turn, and X angles close to straight up and down.
    const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30}, {350, 10, 200}, {89, 45, 0},
                          {271, 0, 15}, {0, 1080, 0}, {-30, -60, -90}};
    for (Vec3 e : cases) {
        Quat q = QuatFromEuler(e);
        Vec3 back = EulerFromQuat(q);
        // The angles may come back as a different triple, so the orientation is compared. Each
        // must still lie from 0 up to but not including 360, so -30 cannot come back as -30.
        EXPECT_TRUE(SameRotation(QuatFromEuler(back), q, 0.05f)) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectNear(EulerFromQuat(QuatFromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f);
    // Straight up: still the same orientation.
    Quat up = QuatFromEuler({270, 30, 0});
    // With X at 270, Y and Z turn about the same line, so their split is not unique and only the
    // orientation can be checked.
    EXPECT_TRUE(SameRotation(QuatFromEuler(EulerFromQuat(up)), up, 0.05f));
}

TEST(Transform, WorldAndLocalFollowTheParentChain) {
    World world;
    auto* parent = world.CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    auto* child = world.CreateNode("child", parent);
    child->SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then offset: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and
    // moves by 10 to (12, 0, 0).
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), axis::Right);
    child->SetPosition({10, 4, 0});
    // The way back: 4 units above the parent, halved by its scale of 2, gives a local height of 2.
    ExpectNear(child->LocalPosition(), {0, 2, 0});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ReparentKeepsWorldPlacementUnlessAskedNotTo) {
    World world;
    auto* a = world.CreateNode("a");
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalEulerAngles({0, 45, 0});
    // Uneven scale on a turned parent makes keeping the world placement harder than copying an
    // offset; position and rotation are what must hold.
    a->SetLocalScale({2, 1, 1});
    auto* b = world.CreateNode("b");
    b->SetLocalPosition({-5, 0, 0});
    b->SetLocalEulerAngles({0, 0, 30});

    Vec3 wp = b->Position();
    Quat wr = b->Rotation();
    ASSERT_TRUE(b->SetParent(a, true));
    EXPECT_EQ(b->Parent(), a);
    ExpectNear(b->Position(), wp);
    EXPECT_TRUE(SameRotation(b->Rotation(), wr));
    // Reparenting also takes the node out of the scene's root list, leaving only its new parent
    // there.
    EXPECT_EQ(world.ActiveScene().Roots().size(), 1u);

    auto* c = world.CreateNode("c");
    c->SetLocalPosition({1, 0, 0});
    // With false the local numbers stay as they are, so the node moves in the world.
    c->SetParent(a, false);
    ExpectNear(c->LocalPosition(), {1, 0, 0});

    // Back to the top keeps the world placement too; cycles are refused.
    b->SetParent(nullptr, true);
    ExpectNear(b->Position(), wp);
    // The first would put a node under its own child, the second under itself; both return false.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
}

TEST(Transform, LayersAndActiveInHierarchy) {
    World world;
    auto* a = world.CreateNode("a");
    auto* b = world.CreateNode("b", a);
    a->SetActive(false);
    // A node's own flag is untouched by its parent; only the state in the hierarchy follows.
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_TRUE(b->SetLayerByName("Puzzle"));
    EXPECT_GE(b->Layer(), 8);
    EXPECT_EQ(Layers::LayerToName(b->Layer()), "Puzzle");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
}

namespace {
// False for infinities as well as for NaN, the two results a division by a zero scale can leave.
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// A hidden container (scaled to zero) takes pieces in and lets them go: no NaN or infinity,
// and a piece put under a vanished parent shows where it was once the parent is whole again.
TEST(Transform, ReparentingIntoAndOutOfAZeroScaledParentStaysFinite) {
    struct Case {
        const char* what;
        Vec3 parentScale;
        Vec3 grandScale;
    };
    // The last case is not zero, so a plain test against zero misses it, yet 1 / 1e-40 is beyond
    // the float range and becomes infinite.
    const Case cases[] = {
        {"parent at zero", {0, 0, 0}, {1, 1, 1}},
        {"one axis at zero", {2, 0, 1}, {1, 1, 1}},
        {"grandparent at zero", {1, 1, 1}, {0, 0, 0}},
        {"denormal scale", {1e-40f, 1e-40f, 1e-40f}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        auto* grand = world.CreateNode("grand");
        grand->SetLocalPosition({0, -3, 0});
        grand->SetLocalScale(c.grandScale);
        auto* jar = world.CreateNode("jar", grand);
        jar->SetLocalPosition({1, 0, 0});
        jar->SetLocalEulerAngles({0, 0, 90});
        jar->SetLocalScale(c.parentScale);
        auto* piece = world.CreateNode("piece");
        piece->SetLocalPosition({4, 5, 6});
        piece->SetLocalScale({0.5f, 0.5f, 0.5f});

        ASSERT_TRUE(piece->SetParent(jar, true));
        EXPECT_TRUE(Finite(piece->LocalPosition()));
        EXPECT_TRUE(Finite(piece->LocalScale()));
        EXPECT_TRUE(Finite(piece->Position()));
        // Replaces the placement kept from reparenting, so (7, 8, 9) is what must show later, not
        // (4, 5, 6).
        piece->SetPosition({7, 8, 9});  // a move while the jar is hidden
        EXPECT_TRUE(Finite(piece->LocalPosition()));

        // The vanished axes come back at scale 1: the piece shows at the placement it was given.
        auto whole = [](Vec3 s) {
            // The threshold catches zero and the denormal scale alike and leaves other axes alone:
            // (2, 0, 1) becomes (2, 1, 1).
            for (int i = 0; i < 3; ++i)
                if (std::abs(s[i]) < 1e-12f) s[i] = 1;
            return s;
        };
        grand->SetLocalScale(whole(c.grandScale));
        jar->SetLocalScale(whole(c.parentScale));
        ExpectNear(piece->Position(), {7, 8, 9});
        ExpectNear(piece->LossyScale(), {0.5f, 0.5f, 0.5f});

        // Out of a vanished jar: the piece keeps what it showed, zero size at the jar.
        jar->SetLocalScale({0, 0, 0});
        // Read while the jar is at zero, since this collapsed position is what leaving the jar has
        // to preserve, not (7, 8, 9).
        Vec3 shown = piece->Position();
        ASSERT_TRUE(piece->SetParent(nullptr, true));
        EXPECT_TRUE(Finite(piece->LocalPosition()));
        ExpectNear(piece->Position(), shown);
        ExpectNear(piece->LocalScale(), {0, 0, 0});
    }
}
