#pragma once
// Perspective camera: conversions between screen pixels, rays and world points, and the
// matrices a renderer needs. The camera sits at its node's world position and looks along
// the node's +Z (forward), with the node's +Y up, in the engine's left-handed frame.
//
// Screen points are pixels with the origin at the lower-left corner of the World's Screen;
// the aspect ratio is Screen width / height. The node's scale plays no part.
//
// Matrix convention (column vectors, as glm and GLSL use them):
//   clip = ProjectionMatrix() * ViewMatrix() * vec4(world, 1)
// ViewMatrix maps world to camera space, which is left-handed like the world: +X right,
// +Y up, +Z forward (depth). ProjectionMatrix maps camera space to OpenGL ES clip space, with
// normalised device depth -1 at nearClip and +1 at farClip. Because nothing is mirrored, a
// triangle keeps its winding from world to screen.

#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

namespace eng {

class World;
class ComponentRegistry;

class Camera : public Component {
public:
    /// Vertical field of view in degrees; values outside 1..179 (or NaN) are taken as the
    /// nearest of those limits (60 for NaN).
    float fieldOfView = 60;
    /// Distances of the near and far clip planes along forward, world units. Only the
    /// projection matrix uses them; a bad pair (near <= 0 or far <= near) is repaired there.
    float nearClip = 0.3f;
    float farClip = 1000;
    /// Colour the renderer clears the view to.
    ColorRGBA backgroundColor{0.19f, 0.30f, 0.47f, 1};

    /// Screen width / height (1 for an empty screen).
    float Aspect() const;

    /// Ray from the camera's position through the screen point `screenPx` (x, y in pixels;
    /// z is ignored). The centre of the screen gives the camera's forward. The ray starts at
    /// the camera, not on the near plane, so a cast's reach counts from the camera itself.
    Ray ScreenPointToRay(const Vec3& screenPx) const;
    /// Screen position of a world point: x, y in pixels, z = depth along the camera's
    /// forward in world units (negative behind the camera, where x and y are mirrored). A
    /// point at depth 0 has no screen position: it gives the screen centre with z = 0.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// World point at pixel (x, y) and depth z along forward; depth 0 is the camera position.
    Vec3 ScreenToWorldPoint(const Vec3& screenPxAndDepth) const;

    /// World to camera space (see the convention above).
    Mat4 ViewMatrix() const;
    /// Camera space to OpenGL clip space (see the convention above).
    Mat4 ProjectionMatrix() const;

    /// The first camera in effect (enabled, node active) whose node's tag is "MainCamera",
    /// searching the persistent scene, then the active scene, in tree order; none otherwise.
    static Camera* Main();
    static Camera* Main(World& world);

    static void DeclareFields(FieldList<Camera>& f);

private:
    float FovRadians() const;
    Vec2 ScreenSize() const;
};

/// Registers Camera, ParticleEffect, MeshRenderer, Light, ModelAnimator, AnimationTrack,
/// ShaderMaterial and RenderTarget.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
