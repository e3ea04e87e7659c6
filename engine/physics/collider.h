#pragma once
// Colliders: the shapes bodies collide with, static ground and triggers.
//
// A collider on an object with a Rigidbody, or below one, is part of that body.
// Otherwise it is static. A trigger collider never pushes; the world reports
// when other colliders start and stop touching it.

#include <string>

#include "engine/core/behaviour.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderState;
struct WorldState;
}  // namespace detail

struct ColliderDef {
    bool isTrigger = false;
    /// Name of a physics material of the world; empty for the default material.
    std::string material;
    /// Offset of the shape's centre in the object's local frame, m.
    Vec3 center{0.0f};

    void describe(Visitor& v) {
        v.field("isTrigger", isTrigger);
        v.field("material", material);
        v.field("center", center);
    }
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    void onEnable() override;
    void onDisable() override;

    bool isTrigger() const { return def_.isTrigger; }
    const std::string& material() const { return def_.material; }
    Vec3 center() const { return def_.center; }
    ColliderDef& def() { return def_; }
    /// The body this collider belongs to, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    bool registered() const { return state_ != nullptr; }

protected:
    explicit Collider(const ColliderDef& def) : Behaviour(WithoutFrameHooks{}), def_(def) {}
    void describeCommon(Visitor& v) { def_.describe(v); }

private:
    friend class PhysicsWorld;
    friend struct detail::WorldState;
    /// The Bullet shape at the object's scale, about the shape's own centre. Mesh and
    /// terrain colliders keep the data their shape refers to in `state`.
    virtual btCollisionShape* createShape(Vec3 scale, detail::ColliderState& state) const = 0;

    ColliderDef def_;
    detail::ColliderState* state_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

struct BoxShapeDef {
    Vec3 size{1.0f};  ///< full edge lengths, m
};

class BoxCollider final : public Collider {
    HR_COMPONENT(BoxCollider)

    BoxCollider(const ColliderDef& def = {}, const BoxShapeDef& box = {})
        : Collider(def), box_(box) {}
    void describe(Visitor& v) override;
    Vec3 size() const { return box_.size; }

private:
    btCollisionShape* createShape(Vec3 scale, detail::ColliderState& state) const override;
    BoxShapeDef box_;
};

struct SphereShapeDef {
    float radius = 0.5f;  ///< m; scaled by the largest axis of the object's scale
};

class SphereCollider final : public Collider {
    HR_COMPONENT(SphereCollider)

    SphereCollider(const ColliderDef& def = {}, const SphereShapeDef& sphere = {})
        : Collider(def), sphere_(sphere) {}
    void describe(Visitor& v) override;

private:
    btCollisionShape* createShape(Vec3 scale, detail::ColliderState& state) const override;
    SphereShapeDef sphere_;
};

struct CapsuleShapeDef {
    float radius = 0.5f;  ///< m
    float height = 2.0f;  ///< end to end including both caps, m
    int direction = 1;    ///< axis of the capsule: 0 X, 1 Y, 2 Z
};

class CapsuleCollider final : public Collider {
    HR_COMPONENT(CapsuleCollider)

    CapsuleCollider(const ColliderDef& def = {}, const CapsuleShapeDef& capsule = {})
        : Collider(def), capsule_(capsule) {}
    void describe(Visitor& v) override;

private:
    btCollisionShape* createShape(Vec3 scale, detail::ColliderState& state) const override;
    CapsuleShapeDef capsule_;
};

}  // namespace engine
