#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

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

struct RayCase {
    const char* label;
    std::function<void(World&)> build;
    Ray ray;
    float maxDistance;
    uint32_t mask;
    std::string expectNode;  // "" = no hit
    float expectDistance;
};

const Ray kAlongZ(Vec3(0, 0, 0), Vec3(0, 0, 1));

class RaycastTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTable, NearestHitOrNone) {
    const RayCase& c = GetParam();
    World world;
    c.build(world);
    auto hit = Physics::Raycast(c.ray, c.maxDistance, c.mask);
    if (c.expectNode.empty()) {
        EXPECT_FALSE(hit) << "hit " << hit->node->Name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->Name(), c.expectNode);
    EXPECT_NEAR(hit->distance, c.expectDistance, 1e-4f);
    EXPECT_NEAR(glm::length(hit->point - c.ray.GetPoint(c.expectDistance)), 0, 1e-4f);
    EXPECT_TRUE(hit->collider);
}

const auto kNearAndFar = [](World& w) {
    Box(w, "far", {0, 0, 10});
    Box(w, "near", {0, 0, 5});
};

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTable,
    ::testing::Values(
        RayCase{"nearest_of_two", kNearAndFar, kAlongZ, 100, Layers::kDefaultRaycastLayers,
                "near", 4.5f},
        RayCase{"max_distance_excludes_far_box", [](World& w) { Box(w, "far", {0, 0, 10}); },
                kAlongZ, 9, Layers::kDefaultRaycastLayers, "", 0},
        RayCase{"max_distance_is_inclusive", [](World& w) { Box(w, "far", {0, 0, 10}); },
                kAlongZ, 9.5f, Layers::kDefaultRaycastLayers, "far", 9.5f},
        RayCase{"negative_max_distance_hits_nothing", kNearAndFar, kAlongZ, -1,
                Layers::kDefaultRaycastLayers, "", 0},
        RayCase{"behind_the_origin_is_not_hit", [](World& w) { Box(w, "behind", {0, 0, -5}); },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "", 0},
        RayCase{"zero_direction_hits_nothing", kNearAndFar, Ray(Vec3(0, 0, 0), Vec3(0, 0, 0)),
                100, Layers::kDefaultRaycastLayers, "", 0},
        RayCase{"inactive_parent_hides_collider",
                [](World& w) {
                    kNearAndFar(w);
                    SceneNode* parent = w.CreateNode("parent");
                    w.ActiveScene().Find("near")->SetParent(parent);
                    parent->SetActive(false);
                },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "far", 9.5f},
        RayCase{"disabled_collider_ignored",
                [](World& w) {
                    kNearAndFar(w);
                    w.ActiveScene().Find("near")->GetComponent<BoxCollider>()->SetEnabled(false);
                },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "far", 9.5f},
        RayCase{"ignore_raycast_layer_outside_default_mask",
                [](World& w) {
                    kNearAndFar(w);
                    w.ActiveScene().Find("near")->SetLayerByName("Ignore Raycast");
                },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "far", 9.5f},
        RayCase{"mask_excludes_a_layer",
                [](World& w) { kNearAndFar(w); w.ActiveScene().Find("near")->SetLayer(9); },
                kAlongZ, 100, ~(1u << 9), "far", 9.5f},
        RayCase{"mask_of_one_layer_only",
                [](World& w) { kNearAndFar(w); w.ActiveScene().Find("far")->SetLayer(9); },
                kAlongZ, 100, 1u << 9, "far", 9.5f},
        RayCase{"origin_inside_a_box_passes_through_it",
                [](World& w) { kNearAndFar(w); Box(w, "around", {0, 0, 0}, {2, 2, 2}); },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "near", 4.5f},
        // Local scale (4,1,1) turned 90° about Y lies along world Z: half length 2.
        RayCase{"rotated_scaled_box_front_face",
                [](World& w) {
                    SceneNode* b = Box(w, "long", {0, 0, 10});
                    b->SetLocalScale({4, 1, 1});
                    b->SetEulerAngles({0, 90, 0});
                },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "long", 8},
        RayCase{"rotated_scaled_box_is_narrow_across",
                [](World& w) {
                    SceneNode* b = Box(w, "long", {0, 0, 10});
                    b->SetLocalScale({4, 1, 1});
                    b->SetEulerAngles({0, 90, 0});
                },
                Ray(Vec3(1.5f, 0, 0), Vec3(0, 0, 1)), 100, Layers::kDefaultRaycastLayers, "", 0},
        RayCase{"box_turned_45_degrees_meets_its_edge",
                [](World& w) { Box(w, "diamond", {0, 0, 10})->SetEulerAngles({0, 45, 0}); },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "diamond", 10 - std::sqrt(0.5f)},
        RayCase{"box_center_offset_is_in_local_units",
                [](World& w) {
                    SceneNode* b = w.CreateNode("offset");
                    b->SetPosition({0, 0, 10});
                    b->SetLocalScale({2, 2, 2});
                    b->AddComponent<BoxCollider>()->center = {0, 0, -1};  // world z 8, size 2
                },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "offset", 7},
        RayCase{"hit_names_the_collider_node_not_its_parent",
                [](World& w) {
                    SceneNode* parent = w.CreateNode("container");
                    parent->SetPosition({0, 0, 6});
                    SceneNode* child = w.CreateNode("body", parent);
                    child->AddComponent<SphereCollider>()->radius = 1;
                },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "body", 5},
        RayCase{"sphere_radius_uses_largest_scale_axis",
                [](World& w) { Sphere(w, "ball", {0, 0, 10}, 0.5f)->SetLocalScale({1, 3, -2}); },
                kAlongZ, 100, Layers::kDefaultRaycastLayers, "ball", 8.5f}),
    [](const ::testing::TestParamInfo<RayCase>& i) { return std::string(i.param.label); });

TEST(Raycast, SphereHitPointAndNormal) {
    World world;
    Sphere(world, "ball", {0, 0, 10}, 1)->SetLocalScale({2, 2, 2});  // world radius 2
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
    kNearAndFar(world);
    SceneNode* near = world.ActiveScene().Find("near");
    auto* box = near->GetComponent<BoxCollider>();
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
    near->SetPosition({0, 0, 5});
    world.DestroyImmediate(near);
    EXPECT_EQ(hitName(), "far");
}

TEST(Raycast, WithoutAWorldHitsNothing) {
    ASSERT_FALSE(World::HasCurrent());
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 30));
}

}  // namespace
