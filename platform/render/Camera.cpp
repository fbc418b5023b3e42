/*
 * Converts between pixels and world points with a pinhole model, and builds the matching view and
 * projection matrices. Both directions share FovRadians, ScreenSize and Aspect, so
 * ScreenToWorldPoint and WorldToScreenPoint undo each other while depth is not near zero. Nothing
 * is cached: each call reads the node and the screen afresh. Main finds the camera by walking the
 * scene trees, and the end of the file registers the render components.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelAnimation.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderMaterial.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

namespace {
constexpr float kMinFov = 1, kMaxFov = 179;
constexpr float kDepthEpsilon = 1e-6f;

// Depth first, a node before its children. A tagged node whose cameras are all disabled does not
// end the search; its children are still tried.
Camera* FindMain(const SceneNode& node) {
    if (!node.ActiveInHierarchy()) return nullptr;  // nor any child
    if (node.Tag() == "MainCamera")
        for (Camera* c : node.GetComponents<Camera>())
            if (c->IsActiveAndEnabled()) return c;
    for (auto& child : node.Children())
        if (Camera* c = FindMain(*child)) return c;
    return nullptr;
}
}  // namespace

float Camera::FovRadians() const {
    // NaN is tested first because std::clamp would let it through.
    float fov = std::isnan(fieldOfView) ? 60.0f : std::clamp(fieldOfView, kMinFov, kMaxFov);
    return glm::radians(fov);
}

Vec2 Camera::ScreenSize() const {
    const Screen& s = GetWorld().GetScreen();
    // At least one pixel each way, so Aspect and the pixel conversions never divide by zero.
    return Vec2(static_cast<float>(std::max(s.width, 1)),
                static_cast<float>(std::max(s.height, 1)));
}

float Camera::Aspect() const {
    Vec2 s = ScreenSize();
    return s.x / s.y;
}

Ray Camera::ScreenPointToRay(const Vec3& screenPx) const {
    const SceneNode& node = Node();
    // Any positive depth gives the same direction; with 1, the difference is longer than a unit
    // away from the screen centre.
    return Ray(node.Position(),
               ScreenToWorldPoint(Vec3(screenPx.x, screenPx.y, 1)) - node.Position());
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    Vec2 size = ScreenSize();
    float tanHalf = std::tan(FovRadians() * 0.5f);
    float ndcX = 2 * p.x / size.x - 1;
    float ndcY = 2 * p.y / size.y - 1;
    // With a 90 degree view on an 800 x 600 screen, pixel (600, 300) at depth 10 has ndc (0.5, 0)
    // and lands at local (6.67, 0, 10).
    Vec3 local(ndcX * tanHalf * Aspect() * p.z, ndcY * tanHalf * p.z, p.z);
    const SceneNode& node = Node();
    return node.Position() + node.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const SceneNode& node = Node();
    Vec3 local = glm::inverse(node.Rotation()) * (world - node.Position());
    Vec2 size = ScreenSize();
    // Too close to the camera's plane the divisions below would blow up.
    if (std::fabs(local.z) < kDepthEpsilon) return Vec3(size.x * 0.5f, size.y * 0.5f, 0);
    float tanHalf = std::tan(FovRadians() * 0.5f);
    float ndcX = local.x / (local.z * tanHalf * Aspect());
    float ndcY = local.y / (local.z * tanHalf);
    return Vec3((ndcX + 1) * 0.5f * size.x, (ndcY + 1) * 0.5f * size.y, local.z);
}

Mat4 Camera::ViewMatrix() const {
    const SceneNode& node = Node();
    Mat4 cameraToWorld = glm::translate(Mat4(1), node.Position()) * glm::mat4_cast(node.Rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    float n = (std::isfinite(nearClip) && nearClip > 0) ? nearClip : 0.3f;
    // Far is checked against the repaired near: near -1 with far 0.2 becomes 0.3 and 1000.3.
    float f = (std::isfinite(farClip) && farClip > n) ? farClip : n + 1000;
    return glm::perspectiveLH_NO(FovRadians(), Aspect(), n, f);
}

Camera* Camera::Main() {
    return World::HasCurrent() ? Main(World::Current()) : nullptr;
}

Camera* Camera::Main(World& world) {
    // A persistent camera wins over one in the active scene.
    for (Scene* s : {&world.PersistentScene(), &world.ActiveScene()})
        for (auto& root : s->Roots())
            if (Camera* c = FindMain(*root)) return c;
    return nullptr;
}

// No limits are set here: FovRadians and ProjectionMatrix repair bad values at use and leave the
// fields as they are.
void Camera::DeclareFields(FieldList<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView);
    f.Add("nearClip", &Camera::nearClip);
    f.Add("farClip", &Camera::farClip);
    f.Add("backgroundColor", &Camera::backgroundColor);
}

void RenderTarget::DeclareFields(FieldList<RenderTarget>& f) {
    f.Add("width", &RenderTarget::width).Range(0, kMaxSize);
    f.Add("height", &RenderTarget::height).Range(0, kMaxSize);
    f.Add("material", &RenderTarget::material);
    f.Add("showOnScreen", &RenderTarget::showOnScreen);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<ModelAnimator>("ModelAnimator");
    registry.Register<AnimationTrack>("AnimationTrack");
    registry.Register<ShaderMaterial>("ShaderMaterial");
    registry.Register<RenderTarget>("RenderTarget");
}

}  // namespace eng
