/*
 * Takes a screen point into a rectangle's local plane by pulling two depths of the view line back
 * through the inverse node matrix and cutting that line with local z = 0. The containment test
 * builds on this conversion.
 */
#include "platform/ui/RectUtility.h"

#include <cmath>

#include "platform/scene/SceneNode.h"

namespace eng::RectUtility {

bool ScreenPointToLocalPointInRectangle(const UiRect& rect, Vec2 screenPoint, Vec2& localOut) {
    localOut = {0, 0};
    // Has to come before the matrix is read, since layout writes the node positions.
    rect.LayoutAncestors();
    Mat4 m = rect.Node().LocalToWorld();
    float det = glm::determinant(m);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    Mat4 inv = glm::inverse(m);
    // The line through the screen point along the view direction, in local space.
    Vec3 a(inv * Vec4(screenPoint, 0, 1));
    Vec3 b(inv * Vec4(screenPoint, 1, 1));
    Vec3 d = b - a;
    if (std::abs(d.z) < 1e-6f * glm::length(d)) return false;
    // With a.z = 2 and d.z = -4 this is a + d * 0.5, where z is 0.
    Vec3 p = a - d * (a.z / d.z);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    localOut = {p.x, p.y};
    return true;
}

bool RectangleContainsScreenPoint(const UiRect& rect, Vec2 screenPoint) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
           rect.Rect().Contains(local);
}

}  // namespace eng::RectUtility
