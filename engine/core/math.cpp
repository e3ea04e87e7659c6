/*
 * Converts between rotations, angles and vectors, and moves or interpolates values, as pure
 * functions with no shared state. Angles come in and go out in degrees; radians appear only around
 * trigonometric and glm calls. quatFromEuler and eulerFromQuat must keep the same axis order, or a
 * round trip would change the rotation. A forward, axis or direction too short to normalise gives
 * identity or a zero angle.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative such as -1e-9 plus 360 rounds to exactly 360, which this brings back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace

Quat quatFromEuler(Vec3 degrees) {
    const Quat qx = angleAxis(degrees.x, Vec3(1, 0, 0));
    const Quat qy = angleAxis(degrees.y, Vec3(0, 1, 0));
    const Quat qz = angleAxis(degrees.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 eulerFromQuat(Quat q) {
    // m[c][r] is column c, row r of the matrix R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        // With x within ±90, cos x is positive and cancels from both ratios. (120, 0, 0) therefore
        // comes back as about (60, 180, 180), the same rotation.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vec3(wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg));
}

Quat angleAxis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    if (len < 1e-9f) return identityQuat();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float flen = glm::length(forward);
    if (flen < 1e-9f) return identityQuat();
    const Vec3 f = forward / flen;
    // This order gives +X for up +Y and f +Z; swapping it would roll the result by half a turn.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: any right-hand side will do; pick one stable choice.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(1.0f);
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return identityQuat();
    const Vec3 a = from / lf;
    const Vec3 b = to / lt;
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return identityQuat();
    if (d < -0.999999f) {
        // For opposite vectors 1 + d and the cross product both vanish, so this turns 180 degrees
        // about a perpendicular axis; +Y replaces +X when a lies along X.
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    const Vec3 c = glm::cross(a, b);
    // w = 1 + cos and xyz = sin times the axis normalise to the half-angle quaternion: for 90
    // degrees, w = 1 / sqrt(2).
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, hence abs; min keeps rounding from handing acos a value
    // above 1.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

float angleBetween(Vec3 a, Vec3 b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float unsignedAngle = angleBetween(from, to);
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test matters when maxDelta is negative: the first test then fails at distance 0 and
    // the division would yield NaN.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float deltaAngle(float current, float target) {
    // 350 to 10 gives -340, then 20; 190 to 10 gives -180, which becomes 180.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Quat clampedSlerp(Quat a, Quat b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

bool approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8.0f);
}

}  // namespace engine
