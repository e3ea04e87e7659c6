#pragma once
// A simulated body. Its colliders are the enabled, non-trigger colliders on its
// object and on child objects that have no body of their own; they keep the
// placement they had relative to the body when they were attached.
//
// The body follows Bullet after each step; moving its Transform from code
// teleports it at the next step (velocities are kept). A kinematic body stops
// at once, ignores forces and follows its Transform.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;
class WheelCollider;

namespace detail {
struct BodyState;
struct WorldState;
}  // namespace detail

struct RigidbodyDef {
    float mass = 1.0f;          ///< kg, above 0; a truck is usually 1000 to 3000
    float drag = 0.0f;          ///< linear damping, 1/s: velocity *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  ///< angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;
    /// Centre of mass in the object's local frame, m.
    Vec3 centerOfMass{0.0f};
    /// rad/s; the angular speed is clamped to this after every step.
    float maxAngularVelocity = 7.0f;

    void describe(Visitor& v) {
        v.field("mass", mass);
        v.field("drag", drag);
        v.field("angularDrag", angularDrag);
        v.field("useGravity", useGravity);
        v.field("isKinematic", isKinematic);
        v.field("centerOfMass", centerOfMass);
        v.field("maxAngularVelocity", maxAngularVelocity);
    }
};

class Rigidbody final : public Behaviour {
    HR_COMPONENT(Rigidbody)

    Rigidbody() = default;
    explicit Rigidbody(const RigidbodyDef& def) : def_(def) {}
    ~Rigidbody() override;

    void describe(Visitor& v) override { def_.describe(v); }
    void onEnable() override;
    void onDisable() override;

    const RigidbodyDef& def() const { return def_; }
    float mass() const { return def_.mass; }
    /// Values at or below zero, and non-finite ones, are ignored.
    void setMass(float kg);
    float drag() const { return def_.drag; }
    void setDrag(float perSecond);
    float angularDrag() const { return def_.angularDrag; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return def_.useGravity; }
    void setUseGravity(bool on);
    bool isKinematic() const { return def_.isKinematic; }
    void setKinematic(bool on);
    Vec3 centerOfMass() const { return def_.centerOfMass; }
    void setCenterOfMass(Vec3 local);
    float maxAngularVelocity() const { return def_.maxAngularVelocity; }
    void setMaxAngularVelocity(float radiansPerSecond);

    /// m/s and rad/s in world axes; zero for a kinematic body.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    Vec3 worldCenterOfMass() const;
    /// Velocity of the body's material at `worldPoint`, m/s.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    /// kg the body presents to a push at `worldPoint` along unit `direction`: its mass,
    /// less for a push off the centre of mass that also turns it.
    float effectiveMass(Vec3 worldPoint, Vec3 direction) const;
    /// How the body answers a push, in world axes: 1 / mass and the inverse inertia
    /// tensor about its centre of mass (zero for a kinematic or unsimulated body).
    float inverseMass() const;
    glm::mat3 inverseInertiaWorld() const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Torque about the centre of mass in world axes (N·m, or rad/s² etc. by mode).
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Torque in the body's own axes.
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    /// Whether a world simulates this body now.
    bool simulated() const { return state_ != nullptr; }
    /// The wheels that push on this body, in the order they were enabled.
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }

    /// The world's private record of this body (nullptr while not simulated).
    detail::BodyState* physicsState() const { return state_; }

private:
    friend class PhysicsWorld;
    friend struct detail::WorldState;
    friend class WheelCollider;
    /// Pushes a changed definition to the simulated body.
    void applyDef();

    RigidbodyDef def_;
    detail::BodyState* state_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    Vec3 velocity_{0.0f};  // while not simulated
    Vec3 angularVelocity_{0.0f};
    std::vector<WheelCollider*> wheels_;
};

}  // namespace engine
