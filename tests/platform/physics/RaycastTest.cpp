/*
 * Tests Physics::Raycast against box and sphere colliders placed in a World. Most cases sit in a
 * table: each row has a function that builds a scene, a ray with its limits, and the node and
 * distance expected, and one parameterized test runs the rows. Separate tests cover normals,
 * colliders that change between casts, and a cast without a World. Raycast takes no World
 * argument, so the scene must be built in the current one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Returns the node so that a scene can go on to scale or turn it. The size is in local units,
// which the node's scale multiplies.
SceneNode* Box(World& w, const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}) {
    SceneNode* n = w.CreateNode(name);
    n->SetPosition(pos);
    n->AddComponent<BoxCollider>()->size = size;
    return n;
}

SceneNode* Sphere(World& w, const std::string& name, Vec3 pos, float radius) {
    SceneNode* n = w.CreateNode(name);
    n->SetPosition(pos);
    n->AddComponent<SphereCollider>()->radius = radius;
    return n;
}

// One row of the table. The label becomes part of the test name, so it has to be unique and made
// of letters, digits and underscores. The expected distance is ignored when no hit is expected.
struct RayCase {
    const char* label;
    std::function<void(World&)> build;
    Ray ray;
    float maxDistance;
    std::string expectNode;  // "" = no hit
    float expectDistance;
    // One bit per layer; rows that leave it out use the default layers, which do not include
    // "Ignore Raycast".
    uint32_t mask = Layers::kDefaultRaycastLayers;
};

const Ray kAlongZ(Vec3(0, 0, 0), Vec3(0, 0, 1));

// Scenes for the table. "near" (box at z 5) and "far" (box at z 10), created far first so the
// nearest hit is not simply the first collider.
void NearAndFar(World& w) {
    Box(w, "far", {0, 0, 10});
    Box(w, "near", {0, 0, 5});
}
// Call only after NearAndFar, as the callers use the result without a check.
SceneNode* Near(World& w) {
    return w.ActiveScene().Find("near");
}
// The box has edge 1, so its front face is at 9.5: a limit of 9 misses it and a limit of exactly
// 9.5 still hits.
void FarOnly(World& w) {
    Box(w, "far", {0, 0, 10});
}
void NearUnderInactiveParent(World& w) {
    NearAndFar(w);
    SceneNode* parent = w.CreateNode("parent");
    Near(w)->SetParent(parent);
    // The near node itself stays active and is hidden only through its parent, so the cast has to
    // take ancestors into account.
    parent->SetActive(false);
}
void NearDisabled(World& w) {
    NearAndFar(w);
    Near(w)->GetComponent<BoxCollider>()->SetEnabled(false);
}
void NearIgnoreRaycast(World& w) {
    NearAndFar(w);
    Near(w)->SetLayerByName("Ignore Raycast");
}
void NearOnLayer9(World& w) {
    NearAndFar(w);
    Near(w)->SetLayer(9);
}
void FarOnLayer9(World& w) {
    NearAndFar(w);
    w.ActiveScene().Find("far")->SetLayer(9);
}
void InsideABox(World& w) {
    NearAndFar(w);
    // Spans -1 to 1 on each axis, so the ray starts in its middle. Leaving the box at z 1 does not
    // count as a hit, and the near box is found at 4.5.
    Box(w, "around", {0, 0, 0}, {2, 2, 2});
}
// Local scale (4,1,1) turned 90 degrees about Y lies along world Z: half length 2, width 1.
void LongBoxAlongZ(World& w) {
    // Turned, it begins at z 8 and is only 0.5 wide to each side, so a ray at x 1.5 misses.
    // Without the turn that same ray would hit it at 9.5.
    SceneNode* b = Box(w, "long", {0, 0, 10});
    b->SetLocalScale({4, 1, 1});
    b->SetEulerAngles({0, 90, 0});
}
void Diamond(World& w) {
    // The turn points an edge at the origin. Half the diagonal of a unit square is the root of
    // 0.5, about 0.707, so the hit is near 9.293.
    Box(w, "diamond", {0, 0, 10})->SetEulerAngles({0, 45, 0});
}
void OffsetCentre(World& w) {
    SceneNode* b = w.CreateNode("offset");
    b->SetPosition({0, 0, 10});
    b->SetLocalScale({2, 2, 2});
    // The scale applies to the offset as well: 10 - 1 * 2 = 8, and half the edge of 2 puts the
    // front face at 7.
    b->AddComponent<BoxCollider>()->center = {0, 0, -1};  // world centre z 8, edge 2
}
void ColliderOnChild(World& w) {
    SceneNode* parent = w.CreateNode("container");
    parent->SetPosition({0, 0, 6});
    // The child has no offset of its own, so the sphere sits at the parent's z 6 and is met at 5.
    w.CreateNode("body", parent)->AddComponent<SphereCollider>()->radius = 1;
}
void ScaledBall(World& w) {
    // A sphere stays round under uneven scale: the largest axis, 3, gives a radius of 1.5 in all
    // directions, so the hit is at 8.5 although z is scaled by -2.
    Sphere(w, "ball", {0, 0, 10}, 0.5f)->SetLocalScale({1, 3, -2});
}

// clang-format off
const RayCase kCases[] = {
    {"nearest_of_two",                      NearAndFar,              kAlongZ, 100,  "near",    4.5f},
    {"max_distance_excludes_far_box",       FarOnly,                 kAlongZ, 9,    "",        0},
    {"max_distance_is_inclusive",           FarOnly,                 kAlongZ, 9.5f, "far",     9.5f},
    {"negative_max_distance_hits_nothing",  NearAndFar,              kAlongZ, -1,   "",        0},
    {"zero_direction_hits_nothing",         NearAndFar,              Ray({0, 0, 0}, {0, 0, 0}), 100, "", 0},
    {"box_behind_the_origin_is_not_hit",    [](World& w) { Box(w, "behind", {0, 0, -5}); },
                                                                     kAlongZ, 100,  "",        0},
    {"inactive_parent_hides_collider",      NearUnderInactiveParent, kAlongZ, 100,  "far",     9.5f},
    {"disabled_collider_ignored",           NearDisabled,            kAlongZ, 100,  "far",     9.5f},
    {"ignore_raycast_layer_not_in_default", NearIgnoreRaycast,       kAlongZ, 100,  "far",     9.5f},
    {"mask_excludes_a_layer",               NearOnLayer9,            kAlongZ, 100,  "far",     9.5f, ~(1u << 9)},
    {"mask_of_one_layer_only",              FarOnLayer9,             kAlongZ, 100,  "far",     9.5f, 1u << 9},
    {"origin_inside_a_box_passes_through",  InsideABox,              kAlongZ, 100,  "near",    4.5f},
    {"rotated_scaled_box_front_face",       LongBoxAlongZ,           kAlongZ, 100,  "long",    8},
    {"rotated_scaled_box_narrow_across",    LongBoxAlongZ,           Ray({1.5f, 0, 0}, {0, 0, 1}), 100, "", 0},
    {"box_turned_45_degrees_meets_edge",    Diamond,                 kAlongZ, 100,  "diamond", 10 - std::sqrt(0.5f)},
    {"box_centre_is_in_local_units",        OffsetCentre,            kAlongZ, 100,  "offset",  7},
    {"hit_names_collider_node_not_parent",  ColliderOnChild,         kAlongZ, 100,  "body",    5},
    {"sphere_radius_uses_largest_axis",     ScaledBall,              kAlongZ, 100,  "ball",    8.5f},
};
// clang-format on

class RaycastTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTable, NearestHitOrNone) {
    const RayCase& c = GetParam();
    World world;
    c.build(world);
    auto hit = Physics::Raycast(c.ray, c.maxDistance, c.mask);
    if (c.expectNode.empty()) {
        // The message reads the hit only if the expectation fails, which is just when there is
        // one.
        EXPECT_FALSE(hit) << "hit " << hit->node->Name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->Name(), c.expectNode);
    EXPECT_NEAR(hit->distance, c.expectDistance, 1e-4f);
    // Checks the point on its own, so a correct distance with a wrong position still fails.
    EXPECT_NEAR(glm::length(hit->point - c.ray.GetPoint(c.expectDistance)), 0, 1e-4f);
    EXPECT_TRUE(hit->collider);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaycastTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RayCase>& i) {
                             return std::string(i.param.label);
                         });

TEST(Raycast, SphereHitPointAndNormal) {
    World world;
    Sphere(world, "ball", {0, 0, 10}, 1)->SetLocalScale({2, 2, 2});  // world radius 2
    // The ray passes 1 above the centre of a sphere of radius 2, so half the chord is the root of
    // 4 - 1 and the entry lies at about 8.268.
    auto hit = Physics::Raycast(Ray({0, 1, 0}, {0, 0, 1}), 30);
    ASSERT_TRUE(hit);
    float z = 10 - std::sqrt(3.0f);
    EXPECT_NEAR(hit->distance, z, 1e-4f);
    EXPECT_NEAR(glm::length(hit->point - Vec3(0, 1, z)), 0, 1e-4f);
    Vec3 n = glm::normalize(Vec3(0, 1, z - 10));
    EXPECT_NEAR(glm::length(hit->normal - n), 0, 1e-4f);
}

TEST(Raycast, BoxNormalTurnsWithTheNode) {
    World world;
    // A cube looks the same after a quarter turn, but the face met is now another one in local
    // space, so the normal is right only if it is turned into world space.
    Box(world, "slab", {0, 0, 10})->SetEulerAngles({0, 90, 0});
    auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 30);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(glm::length(hit->normal - Vec3(0, 0, -1)), 0, 1e-5f);
    // From the side the normal faces the other way.
    hit = Physics::Raycast(Ray({5, 0, 10}, {-1, 0, 0}), 30);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
    EXPECT_NEAR(glm::length(hit->normal - Vec3(1, 0, 0)), 0, 1e-5f);
}

TEST(Raycast, CollidersFollowEnableActivateAndDestroy) {
    World world;
    NearAndFar(world);
    SceneNode* near = world.ActiveScene().Find("near");
    auto* box = near->GetComponent<BoxCollider>();
    // Casts anew at each call and gives an empty name when nothing is hit, so a miss fails the
    // comparison instead of dereferencing an empty result.
    auto hitName = [] {
        auto h = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 30);
        return h ? h->node->Name() : std::string();
    };
    box->SetEnabled(false);
    EXPECT_EQ(hitName(), "far");
    box->SetEnabled(true);
    EXPECT_EQ(hitName(), "near");
    near->SetActive(false);
    EXPECT_EQ(hitName(), "far");
    near->SetActive(true);
    EXPECT_EQ(hitName(), "near");
    // Moving the node moves the shape: no cached placement.
    near->SetPosition({0, 0, 20});
    EXPECT_EQ(hitName(), "far");
    // Put back in front of the far box first, so that the next result can come only from the
    // destruction. The node and its collider are not used after that.
    near->SetPosition({0, 0, 5});
    world.DestroyImmediate(near);
    EXPECT_EQ(hitName(), "far");
}

TEST(Raycast, WithoutAWorldHitsNothing) {
    // A World left over from another test would make the check below meaningless, so the test
    // stops here if there is one.
    ASSERT_FALSE(World::HasCurrent());
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 30));
}

}  // namespace
