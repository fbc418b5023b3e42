#pragma once
// Shapes that rays hit: boxes and spheres fixed to a scene node. A collider takes part in ray
// casts while it is in effect (enabled and its node active in the hierarchy) and its node's
// layer is in the cast's mask. Shapes follow their node every cast; nothing is cached.

#include <optional>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

namespace eng {

struct Ray;

/// Where a ray meets a shape.
struct ShapeHit {
    float distance = 0;    ///< along the ray, world units
    Vec3 normal{0, 0, 0};  ///< unit outward normal of the surface at the hit
};

class Collider : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// First entry of `ray` into the shape, or none. A ray that starts inside (or on the
    /// surface of) the shape does not hit it, the same as a ray that misses.
    virtual std::optional<ShapeHit> Intersect(const Ray& ray) const = 0;
};

/// Box centred at `center` with edge lengths `size`, both in node-local units; the box turns
/// with the node's world rotation and is scaled by the absolute value of its lossy scale.
class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    /// World centre and half edge lengths (before rotation) of the box as placed now.
    Vec3 WorldCenter() const;
    Vec3 WorldHalfExtents() const;

    std::optional<ShapeHit> Intersect(const Ray& ray) const override;
    static void DeclareFields(FieldList<BoxCollider>& f);
};

/// Sphere at `center` (node-local) whose radius is scaled by the largest absolute axis of the
/// node's lossy scale, so a sphere stays a sphere under non-uniform scale.
class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    Vec3 WorldCenter() const;
    float WorldRadius() const;

    std::optional<ShapeHit> Intersect(const Ray& ray) const override;
    static void DeclareFields(FieldList<SphereCollider>& f);
};

}  // namespace eng
