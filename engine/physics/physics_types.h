#pragma once
// Small value types shared by the physics layer's public headers.

#include <limits>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

/// How addForce and its relatives interpret their vector.
enum class ForceMode {
    Force,          ///< N, spread over the coming physics step; depends on mass
    Acceleration,   ///< m/s², spread over the coming step; ignores mass
    Impulse,        ///< N·s, changes the velocity at once; depends on mass
    VelocityChange  ///< m/s, changes the velocity at once; ignores mass
};

/// The nearest hit of a ray.
struct RaycastHit {
    Vec3 point{0.0f};       ///< world position, m
    Vec3 normal{0.0f};      ///< unit surface normal at the hit, facing the ray
    float distance = 0.0f;  ///< from the ray's origin, m
    Collider* collider = nullptr;
    /// The body the hit collider belongs to; nullptr for static colliders.
    Rigidbody* rigidbody = nullptr;
};

/// What a ray cast looks for.
struct RayQuery {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, -1.0f, 0.0f};                           ///< need not be unit length
    float maxDistance = std::numeric_limits<float>::infinity();  ///< m
    /// Colliders of this body are passed through (a wheel does not see its own truck).
    const Rigidbody* ignoreBody = nullptr;
    bool hitTriggers = false;
};

}  // namespace engine
