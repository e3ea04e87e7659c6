#pragma once
// Private to engine/physics: the Bullet objects behind the public components.
// Nothing outside engine/physics includes this file.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/dynamics_world.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Collider;
class Rigidbody;

namespace detail {

inline btVector3 toBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 fromBt(const btVector3& v) {
    return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion toBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}

/// What a btCollisionObject's user index says its user pointer is.
enum class ObjectKind : int { Body = 1, Standalone = 2 };

struct BodyState;

struct ColliderState {
    Collider* owner = nullptr;
    std::uint64_t serial = 0;  // registration order: sorts trigger pairs the same every run
    // Data that mesh and terrain shapes point into; declared first, so it outlives the shape.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape;
    // A standalone collider (static or trigger) has its own object.
    std::unique_ptr<btCollisionObject> object;
    // A part of a body: the body, and the placement relative to the body's object.
    BodyState* body = nullptr;
    btTransform localPose = btTransform::getIdentity();
    // A trigger below a body moves with that body's object.
    Rigidbody* follows = nullptr;
    btTransform lastPose = btTransform::getIdentity();  // standalone: world pose last set
    /// Where the shape's own centre sits from the collider's centre (terrain: half its size).
    Vec3 shapeOffset{0.0f};
    bool moveQueued = false;  ///< its object moved; it takes the new pose at the next step
};

struct BodyState {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btEmptyShape> emptyShape;  // stands in while the body has no colliders
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> parts;
    Vec3 com{0.0f};           // centre of mass the shape is laid out around
    Vec3 lastPosition{0.0f};  // object pose the world last wrote or read
    Quat lastRotation{1, 0, 0, 0};
    Vec3 pendingAngularAcceleration{0.0f};  // rad/s², applied over the next step
    bool kinematic = false;
};

struct TriggerPair {
    std::uint64_t triggerSerial = 0;
    std::uint64_t otherSerial = 0;
    Collider* trigger = nullptr;
    Collider* other = nullptr;

    friend bool operator<(const TriggerPair& a, const TriggerPair& b) {
        return a.triggerSerial != b.triggerSerial ? a.triggerSerial < b.triggerSerial
                                                  : a.otherSerial < b.otherSerial;
    }
    friend bool operator==(const TriggerPair& a, const TriggerPair& b) {
        return a.triggerSerial == b.triggerSerial && a.otherSerial == b.otherSerial;
    }
};

struct TriggerEvent {
    TriggerPair pair;
    bool enter = true;
};

struct WorldState final : TransformWatcher {
    explicit WorldState(const PhysicsWorldDef& def);
    ~WorldState();

    /// A static collider's or a trigger's object moved: its pose is taken at the next step.
    void transformMoved(Transform& transform) override;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;  // every registered collider
    // Triggers below a body: they go where the body goes, so they are placed every step.
    std::vector<ColliderState*> followers;
    // The other standalone colliders (static ones, free triggers) by the transform
    // they sit on, and those whose transform moved since the last step: the ones
    // that stay put cost nothing per step.
    std::unordered_multimap<const Transform*, ColliderState*> watched;
    std::vector<ColliderState*> moved;
    std::vector<PhysicsStepListener*> listeners;
    PhysicsMaterials materials;
    std::uint64_t nextSerial = 1;
    // Static colliders added since the broadphase last rebuilt its trees, and the
    // steps since the last was added (it joins the tree of fixed objects after two).
    std::size_t staticsSinceRebuild = 0;
    int stepsSinceStaticAdded = 0;
    std::vector<TriggerPair> touching;  // sorted
    std::vector<TriggerEvent> events;
};

/// The collider a Bullet object (and compound child index) stands for.
ColliderState* colliderOf(const btCollisionObject* object, int childIndex);

/// Puts the body (back) into the world with the filter of its kind; call after its
/// shape or kinematic flag changed.
void readdBody(WorldState& world, BodyState& body);
/// Mass, inertia, gravity and kinematic flag from the component's definition.
void applyMassProperties(WorldState& world, BodyState& body);
/// Lays the body's shape out around a new centre of mass without moving the object.
void moveCenterOfMass(BodyState& body, Vec3 com);
/// World pose of the Bullet body for an object pose and centre of mass.
btTransform bodyPose(Vec3 position, Quat rotation, Vec3 com);

}  // namespace detail
}  // namespace engine
