// Mesh building: every kind is closed where it should be, faces outward with the engine's
// winding, and has the size its MeshRenderer says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/MeshGeometry.h"

using eng::BuildMesh;
using eng::MeshKey;
using eng::Vec3;

namespace {

struct Case {
    const char* kind;
    // The full extent along each axis, not a half size or a radius; the test compares it with the
    // bounds of the vertices.
    Vec3 size;
    bool open;
};

class MeshKinds : public ::testing::TestWithParam<Case> {};

TEST_P(MeshKinds, TrianglesWindOutwardAndFitTheSize) {
    const Case c = GetParam();
    auto g = BuildMesh(MeshKey{c.kind, c.size, 16, c.open});
    ASSERT_FALSE(g.indices.empty());
    ASSERT_EQ(g.indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : g.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    Vec3 extent = hi - lo;
    EXPECT_NEAR(extent.x, c.size.x, 1e-3f) << c.kind;
    EXPECT_NEAR(extent.y, c.size.y, 1e-3f) << c.kind;
    // A quad is flat, so its z size has no extent to compare with.
    if (std::string(c.kind) != "quad") {
        EXPECT_NEAR(extent.z, c.size.z, 1e-3f) << c.kind;
    }
    int wrong = 0, counted = 0;
    for (size_t i = 0; i < g.indices.size(); i += 3) {
        const auto& a = g.vertices[g.indices[i]];
        const auto& b = g.vertices[g.indices[i + 1]];
        const auto& d = g.vertices[g.indices[i + 2]];
        // The cross product points to the side from which the winding is seen as front. If it
        // agrees with the vertex normals, the winding and the shading face the same way.
        Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        // The length is twice the triangle's area; with an area of zero there is no direction to
        // judge.
        if (glm::length(n) < 1e-9f) continue;  // collapsed (a pole or an apex)
        ++counted;
        if (glm::dot(n, a.normal + b.normal + d.normal) <= 0) ++wrong;
    }
    // Without this, a mesh made up of collapsed triangles would pass with nothing checked.
    EXPECT_GT(counted, 0);
    EXPECT_EQ(wrong, 0) << c.kind << ": triangles wound inward";
}

INSTANTIATE_TEST_SUITE_P(Kinds, MeshKinds,
                         ::testing::Values(Case{"box", {1, 2, 3}, false},
                                           Case{"sphere", {1, 0.5f, 1}, false},
                                           Case{"cylinder", {0.7f, 2.6f, 0.7f}, false},
                                           Case{"cylinder", {0.7f, 2.6f, 0.7f}, true},
                                           Case{"capsule", {0.3f, 0.5f, 0.3f}, false},
                                           Case{"cone", {0.5f, 0.5f, 0.5f}, false},
                                           Case{"torus", {0.5f, 0.14f, 0.5f}, false},
                                           Case{"quad", {30, 40, 0}, false}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // Test names within a suite must be unique and cylinder is listed
                             // twice, so the open one becomes cylinderOpen.
                             return std::string(p.param.kind) + (p.param.open ? "Open" : "");
                         });

TEST(MeshGeometry, QuadFacesTheCameraAndOpenCylindersHaveNoCaps) {
    auto quad = BuildMesh(MeshKey{"quad", {1, 1, 1}, 4, false});
    for (auto& v : quad.vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
    auto closed = BuildMesh(MeshKey{"cylinder", {1, 1, 1}, 12, false});
    auto open = BuildMesh(MeshKey{"cylinder", {1, 1, 1}, 12, true});
    // Each cap is a fan of 12 triangles with 3 indices each, so the two caps account for 72
    // indices.
    EXPECT_EQ(closed.indices.size() - open.indices.size(), 2u * 12 * 3);
}

TEST(MeshGeometry, BadInputGivesAValidMesh) {
    auto g = BuildMesh(MeshKey{"teapot", {NAN, -1, 2}, -5, false});  // unknown kind: a box
    // A box has 6 faces of 2 triangles, so 36 indices; the count shows which shape the unknown
    // kind fell back to.
    EXPECT_EQ(g.indices.size(), 36u);
    for (auto& v : g.vertices)
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.normal.y));
    auto s = BuildMesh(MeshKey{"sphere", {1, 1, 1}, 100000, false});
    // The requested 100000 segments must be cut down: the bound is 130 · 66 = 8580 vertices.
    EXPECT_LE(s.vertices.size(), 130u * 66u);
}

}  // namespace
