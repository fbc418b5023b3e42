#pragma once
// Triangle meshes of the MeshRenderer kinds (see MeshRenderer.h for what `size` means per
// kind), built on the CPU so any renderer can upload them and tests can check them.
//
// Winding: seen from the side a normal points to, a triangle's corners run clockwise in the
// engine's left-handed frame (cross(b - a, c - a) points along the outward normal), which is
// what a renderer with glFrontFace(GL_CW) culls correctly.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  ///< three per triangle
};

/// What a mesh is made of; equal keys give equal geometry, so renderers can share it.
struct MeshKey {
    std::string kind = "box";
    Vec3 size{1, 1, 1};
    int segments = 24;
    bool open = false;
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

/// Builds a mesh. Unknown kinds give a box; segments are clamped to 3..128; negative or NaN
/// sizes count as 0 (an empty-looking but valid mesh).
MeshGeometry BuildMesh(const MeshKey& key);

}  // namespace eng
