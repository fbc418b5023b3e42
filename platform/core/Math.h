#pragma once
// Vector, rotation and colour types of the engine layer, and the Euler-angle conventions.
//
// Coordinates: Y is up, +Z is forward, +X is right: a left-handed frame in which the camera
// looks along +Z. A positive angle about an axis turns the way glm's rotation matrices do
// (a turn of +90 degrees about Y takes forward (0,0,1) to right (1,0,0); +90 about X takes
// forward to down). Euler angles are in degrees and applied Z first, then X, then Y:
// q = qY * qX * qZ. Angles read back from a rotation are in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Colour with four floats in 0..1.
struct ColorRGBA {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};

namespace axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
}  // namespace axis

/// Rotation of Euler angles in degrees (Z, then X, then Y).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation; QuatFromEuler of the result
/// gives the same orientation.
Vec3 EulerFromQuat(const Quat& q);
/// Rotation whose forward (+Z) looks along `forward` with `up` as near to its up as it can be.
/// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::Up);
/// Same orientation (q and -q) within `degrees`.
bool SameRotation(const Quat& a, const Quat& b, float degrees = 0.01f);
/// Angle in degrees between two rotations, 0..180.
float AngleBetween(const Quat& a, const Quat& b);

}  // namespace eng
