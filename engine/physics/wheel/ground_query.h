#pragma once
// The one question a wheel asks of the world: what ground lies below me? Wheels
// ask only this, so a test can give a wheel any ground it likes and the real
// world answers with a ray cast.

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

struct GroundContact {
    Vec3 point{0.0f};               ///< world position of the contact, m
    Vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit ground normal
    float distance = 0.0f;          ///< from the cast's origin, m
    /// The ground's collider; nullptr for ground that no collider stands for (tests).
    Collider* collider = nullptr;
};

class GroundQuery {
public:
    /// The first ground along `direction` (unit) from `origin` within `length` metres,
    /// passing through the colliders of `self`; false when there is none.
    virtual bool castGround(Vec3 origin, Vec3 direction, float length, const Rigidbody* self,
                            GroundContact& out) const = 0;

protected:
    ~GroundQuery() = default;
};

}  // namespace engine
