#pragma once
// The physics world: rigid bodies, static colliders and triggers on Bullet, ray
// casts, and the wheels that are simulated with it.
//
// Each fixed step of the frame loop runs exactly one world step of
// fixedDeltaTime: wheels first (they read the ground and push on their bodies),
// then one Bullet step, then the trigger contacts found in that step are handed
// to the behaviours, after the solver is done.
//
// Components register themselves (Rigidbody, the colliders, WheelCollider) when
// they are enabled; the world must outlive every object of the runtimes it serves.

#include <cstddef>
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/wheel/ground_query.h"

namespace engine {

class Collider;
class Rigidbody;
class Runtime;

namespace detail {
struct WorldState;
}

struct PhysicsWorldDef {
    /// m/s²; the usual Earth value points down the Y axis.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Constraint solver iterations per step, usually 10.
    int solverIterations = 10;
};

/// Parts simulated with the world, before each Bullet step (wheels).
class PhysicsStepListener {
public:
    virtual void prePhysicsStep(float seconds) = 0;

protected:
    ~PhysicsStepListener() = default;
};

class PhysicsWorld final : public GroundQuery {
public:
    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Offers the world to `runtime`'s components and runs one step, then its trigger
    /// events, in every fixed step of the frame loop.
    void install(Runtime& runtime);

    /// Wheels, then one Bullet step of `seconds`; trigger contacts are collected.
    void step(float seconds);
    /// Hands the trigger enter / exit events of the last step to the behaviours.
    void deliverTriggerEvents(Runtime& runtime);

    /// The nearest hit along the ray, or false.
    bool raycast(const RayQuery& query, RaycastHit& hit) const;
    bool castGround(Vec3 origin, Vec3 direction, float length, const Rigidbody* self,
                    GroundContact& out) const override;

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);
    PhysicsMaterials& materials();
    const PhysicsMaterials& materials() const;

    std::size_t bodyCount() const;
    /// Static colliders and triggers that stand alone (not parts of a body).
    std::size_t standaloneColliderCount() const;

    // ---- used by the physics components --------------------------------------------
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addStepListener(PhysicsStepListener& listener);
    void removeStepListener(PhysicsStepListener& listener);
    detail::WorldState& state() { return *state_; }

private:
    void collectTriggerPairs();

    std::unique_ptr<detail::WorldState> state_;
};

}  // namespace engine
