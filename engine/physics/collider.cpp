/*
 * Keeps colliders registered with the physics world while enabled and builds their Bullet shapes.
 * Removal runs only when state_ and world_ are set, so a collider that was never added is left
 * alone. Each createShape applies the object's scale itself and returns a new shape that it does
 * not keep.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/bullet_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// Shapes thinner than this (m) are made this thick, so bad sizes never reach the solver.
constexpr float kMinExtent = 1e-3f;

// Negative sizes, as from a mirrored scale, lose their sign; NaN and infinity become the minimum.
float safeExtent(float v) {
    return std::isfinite(v) ? std::max(std::abs(v), kMinExtent) : kMinExtent;
}

float maxAbs(Vec3 s) {
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

}  // namespace

Collider::~Collider() {
    if (state_ && world_) world_->removeCollider(*this);
}

void Collider::onEnable() {
    if (auto* world = runtime().service<PhysicsWorld>()) world->addCollider(*this);
}

void Collider::onDisable() {
    if (state_ && world_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so the nearest body upward wins.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().getComponent<Rigidbody>()) return rb;
    }
    return nullptr;
}

void BoxCollider::describe(Visitor& v) {
    describeCommon(v);
    v.field("size", box_.size);
}

btCollisionShape* BoxCollider::createShape(Vec3 scale, detail::ColliderState&) const {
    // Bullet takes half extents: size 2 at scale 3 gives 3.
    const Vec3 s = box_.size * scale * 0.5f;
    return new btBoxShape(btVector3(safeExtent(s.x), safeExtent(s.y), safeExtent(s.z)));
}

void SphereCollider::describe(Visitor& v) {
    describeCommon(v);
    v.field("radius", sphere_.radius);
}

btCollisionShape* SphereCollider::createShape(Vec3 scale, detail::ColliderState&) const {
    return new btSphereShape(safeExtent(sphere_.radius * maxAbs(scale)));
}

void CapsuleCollider::describe(Visitor& v) {
    describeCommon(v);
    v.field("radius", capsule_.radius);
    v.field("height", capsule_.height);
    v.field("direction", capsule_.direction);
}

btCollisionShape* CapsuleCollider::createShape(Vec3 scale, detail::ColliderState&) const {
    // Out-of-range directions are clamped, so 5 acts as Z.
    const int axis = std::clamp(capsule_.direction, 0, 2);
    const float along = std::abs(scale[axis]);
    const float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
    const float radius = safeExtent(capsule_.radius * across);
    // The height counts both caps; what is left between them is the cylinder.
    const float cylinder = std::max(safeExtent(capsule_.height * along) - 2.0f * radius, 0.0f);
    // Bullet wants the length without caps: radius 0.5 and height 2 leave 1, and a height below
    // two radii leaves 0, a sphere.
    switch (axis) {
        case 0:
            return new btCapsuleShapeX(radius, cylinder);
        case 2:
            return new btCapsuleShapeZ(radius, cylinder);
        default:
            return new btCapsuleShape(radius, cylinder);
    }
}

}  // namespace engine
