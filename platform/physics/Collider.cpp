#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Physics.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

namespace {
// Below this a ray counts as parallel to a box face.
constexpr float kParallel = 1e-12f;
}  // namespace

void Collider::OnEnable() {
    GetWorld().Service<PhysicsWorld>().Add(this);
}
void Collider::OnDisable() {
    // Find, not Service: a World being torn down must not make a new service.
    if (auto* p = GetWorld().FindService<PhysicsWorld>()) p->Remove(this);
}

// --- box -------------------------------------------------------------------------------------

Vec3 BoxCollider::WorldCenter() const {
    return Node().TransformPoint(center);
}

Vec3 BoxCollider::WorldHalfExtents() const {
    return glm::abs(size * Node().LossyScale()) * 0.5f;
}

std::optional<ShapeHit> BoxCollider::Intersect(const Ray& ray) const {
    if (ray.direction == Vec3(0, 0, 0)) return std::nullopt;
    const SceneNode& node = Node();
    Quat toLocal = glm::inverse(node.Rotation());
    Vec3 half = WorldHalfExtents();
    // Box frame: rotated but in world units, so distances along the ray stay world distances.
    Vec3 o = toLocal * (ray.origin - WorldCenter());
    Vec3 d = toLocal * ray.direction;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        // The face met first along this axis faces against the ray's direction.
        float sign = d[i] > 0 ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    // Origin inside or on the box (tEnter <= 0), or the box is behind the ray: no hit.
    if (enterAxis < 0 || tEnter <= 0 || tExit < 0) return std::nullopt;
    Vec3 n(0, 0, 0);
    n[enterAxis] = enterSign;
    return ShapeHit{tEnter, glm::normalize(node.Rotation() * n)};
}

void BoxCollider::DeclareFields(FieldList<BoxCollider>& f) {
    f.Add("center", &BoxCollider::center);
    f.Add("size", &BoxCollider::size);
}

// --- sphere ----------------------------------------------------------------------------------

Vec3 SphereCollider::WorldCenter() const {
    return Node().TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    Vec3 s = glm::abs(Node().LossyScale());
    return std::fabs(radius) * std::max(s.x, std::max(s.y, s.z));
}

std::optional<ShapeHit> SphereCollider::Intersect(const Ray& ray) const {
    if (ray.direction == Vec3(0, 0, 0)) return std::nullopt;
    Vec3 c = WorldCenter();
    float r = WorldRadius();
    // |o + t d - c|² = r² with |d| = 1:  t² + 2 b t + k = 0.
    Vec3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float k = glm::dot(oc, oc) - r * r;
    if (k <= 0) return std::nullopt;  // starts inside or on the surface
    if (b > 0) return std::nullopt;   // outside and pointing away
    float disc = b * b - k;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (!(t > 0)) return std::nullopt;
    Vec3 n = ray.GetPoint(t) - c;
    float len = glm::length(n);
    return ShapeHit{t, len > 0 ? n / len : -ray.direction};
}

void SphereCollider::DeclareFields(FieldList<SphereCollider>& f) {
    f.Add("center", &SphereCollider::center);
    f.Add("radius", &SphereCollider::radius);
}

}  // namespace eng
