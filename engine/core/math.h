#pragma once
// Vector and rotation types with the helpers behaviours need.
//
// Coordinates are left-handed: +X right, +Y up, +Z forward. Euler angles are in
// degrees and apply Z first, then X, then Y. The formulas themselves are the
// standard ones; only the renderer converts to GL's conventions.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline Quat identityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat quatFromEuler(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 eulerFromQuat(Quat q);
/// Rotation of `degrees` about `axis` (need not be unit length).
Quat angleAxis(float degrees, Vec3 axis);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
/// Shortest rotation taking direction `from` to direction `to`.
Quat fromToRotation(Vec3 from, Vec3 to);
/// Angle between two rotations in degrees.
float angleBetween(Quat a, Quat b);
/// Unsigned angle between two vectors in degrees.
float angleBetween(Vec3 a, Vec3 b);
/// Angle from `from` to `to` in degrees; positive when cross(from, to) points along `axis`.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);

inline float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// Linear interpolation with `t` clamped to [0, 1].
inline float clampedLerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec3 clampedLerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
/// Where `v` lies between `a` and `b`, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float v);
/// Moves `current` towards `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
/// Shortest difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
/// Spherical interpolation with `t` clamped to [0, 1].
Quat clampedSlerp(Quat a, Quat b, float t);
/// Whether two floats are equal within a small relative tolerance.
bool approximately(float a, float b);

}  // namespace engine
