#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kDeg = 0.017453292519943295f;

float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;  // -0.00001 must read as 0, not 359.99999
    return d;
}
}  // namespace

Quat QuatFromEuler(const Vec3& degrees) {
    Quat qx = glm::angleAxis(degrees.x * kDeg, axis::Right);
    Quat qy = glm::angleAxis(degrees.y * kDeg, axis::Up);
    Quat qz = glm::angleAxis(degrees.z * kDeg, axis::Forward);
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // R = Ry * Rx * Rz. With glm's column-major m[col][row]:
    //   R(1,2) = -sin(x)        -> m[2][1]
    //   R(0,2) = sin(y)cos(x)   -> m[2][0];  R(2,2) = cos(y)cos(x) -> m[2][2]
    //   R(1,0) = cos(x)sin(z)   -> m[0][1];  R(1,1) = cos(x)cos(z) -> m[1][1]
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // up parallel to forward: pick any perpendicular right
        r = glm::cross(std::abs(f.x) < 0.9f ? axis::Right : axis::Up, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where +X, +Y, +Z go
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation stays precise near 0, where acos of a dot does not.
    Quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::abs(r.w)) / kDeg;
}

bool SameRotation(const Quat& a, const Quat& b, float degrees) {
    return AngleBetween(a, b) <= degrees;
}

}  // namespace eng
