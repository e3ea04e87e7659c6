/*
 * Runs the simulation on Bullet and ties it to game objects. A registered collider becomes either
 * a part of its body's compound shape or a standalone object with its own pose. A step takes
 * poses, damping and gravity in, calls the listeners, lets Bullet advance once, writes the
 * transforms back and compares trigger pairs with those of the step before. The differences wait
 * as events until deliverTriggerEvents hands them to game objects. WorldState owns the states
 * while components hold raw pointers to them, so removal has to clear both sides.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_state.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace detail {

namespace {

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
// Triggers only look for bodies; static ground never pairs with static ground.
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
// Bullet pairs two objects only if each one's mask holds the other's group. The static mask admits
// kinematic bodies, yet that pair is refused because this mask leaves the static group out.
constexpr int kKinematicMask = btBroadphaseProxy::AllFilter ^ (kStaticGroup | kKinematicGroup);
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ (kStaticGroup | kTriggerGroup);
constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup;

// A btTransform as built here carries rotation and position only, so callers multiply the scale
// into their offsets themselves.
btTransform objectPose(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

// addCollider sets the no-contact flag on triggers and not on static colliders. A true result also
// means that the user pointer is a ColliderState, which RayCallback relies on.
bool isTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == static_cast<int>(ObjectKind::Standalone) &&
           (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Starts at the collider's own object and climbs, so the nearest Rigidbody wins. Null means that
// the collider stands alone.
Rigidbody* findAttachedBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().getComponent<Rigidbody>()) return rb;
    }
    return nullptr;
}

/// Colliders of `rb`'s object and of children without a body of their own.
void collectParts(const Transform& t, const Rigidbody& rb, std::vector<Collider*>& out) {
    for (Collider* c : t.gameObject().getComponents<Collider>()) out.push_back(c);
    for (const Transform* child : t.children()) {
        const Rigidbody* own = child->gameObject().getComponent<Rigidbody>();
        if (!own || own == &rb) collectParts(*child, rb, out);
    }
}

/// Placement of `c`'s shape relative to the object of `rb`.
btTransform partPose(const Collider& c, const Rigidbody& rb, const ColliderState& st) {
    // The offset lies in the collider's rotated frame and is scaled by hand: a center of (1, 0, 0)
    // under a scale of 2 puts the shape 2 m along the collider's own x axis.
    const Vec3 scale = c.transform().lossyScale();
    const btTransform centre(btQuaternion::getIdentity(),
                             toBt(c.center() * scale + st.shapeOffset));
    // Read from right to left: shape centre to collider, collider to world, world to the body's
    // object. The centre of mass is not in it; whoever fills the compound shifts by that
    // separately.
    return objectPose(rb.transform()).inverse() * objectPose(c.transform()) * centre;
}

/// A standalone collider without a body follows its own transform's moves.
void watch(WorldState& w, Collider& c, ColliderState& st) {
    w.watched.emplace(&c.transform(), &st);
    c.transform().setWatcher(&w);
}

void stopWatching(WorldState& w, Collider& c, ColliderState& st) {
    Transform& t = c.transform();
    const auto [first, last] = w.watched.equal_range(&t);
    const auto self = std::find_if(first, last, [&st](const auto& e) { return e.second == &st; });
    if (self != last) w.watched.erase(self);
    // Other colliders on the same transform still need its notifications, so the watcher goes only
    // with the last entry.
    if (w.watched.find(&t) == w.watched.end()) t.setWatcher(nullptr);
    // The state is about to be freed, and followMoves would otherwise read the stale pointer at
    // the next step.
    if (st.moveQueued) std::erase(w.moved, &st);
}

// Drops a leaving collider from the touching set as well as the queue, so the next comparison
// raises no exit event for it and neither list keeps a pointer to it.
void purgePairs(WorldState& w, const Collider* c) {
    auto involves = [c](const TriggerPair& p) { return p.trigger == c || p.other == c; };
    std::erase_if(w.touching, involves);
    std::erase_if(w.events, [&](const TriggerEvent& e) { return involves(e.pair); });
}

}  // namespace

// Bullet places a body by its centre of mass, components by the object's origin. An object at (0,
// 5, 0) without rotation and with com (0, -1, 0) gives a Bullet origin of (0, 4, 0). pushPose does
// the reverse.
btTransform bodyPose(Vec3 position, Quat rotation, Vec3 com) {
    return btTransform(toBt(rotation), toBt(position + rotation * com));
}

WorldState::WorldState(const PhysicsWorldDef& def) {
    // Static colliders stay in the broadphase's tree of fixed objects, which is then
    // not re-balanced a share at a time in every step.
    broadphase.m_fupdates = 0;
    world.setGravity(toBt(def.gravity));
    world.getSolverInfo().m_numIterations = std::max(1, def.solverIterations);
}

void WorldState::transformMoved(Transform& transform) {
    const auto [first, last] = watched.equal_range(&transform);
    for (auto it = first; it != last; ++it) {
        // Several moves between two steps queue a collider once; followMoves reads the latest pose
        // and lowers the flag.
        if (it->second->moveQueued) continue;
        it->second->moveQueued = true;
        moved.push_back(it->second);
    }
}

WorldState::~WorldState() {
    // Objects are taken out of the Bullet world by hand because colliders and bodies are declared
    // after world and so are destroyed before it. With state_ cleared, a later removeCollider or
    // removeBody for the same component returns at once.
    for (auto& c : colliders) {
        if (c->object) {
            if (!c->follows) c->owner->transform().setWatcher(nullptr);
            world.removeCollisionObject(c->object.get());
        }
        c->owner->state_ = nullptr;
    }
    for (auto& b : bodies) {
        world.removeRigidBody(b->body.get());
        b->owner->state_ = nullptr;
    }
}

ColliderState* colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    // A standalone object stands for one collider, so childIndex is ignored; for a mesh it can be
    // a triangle number.
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Standalone))
        return static_cast<ColliderState*>(object->getUserPointer());
    if (object->getUserIndex() != static_cast<int>(ObjectKind::Body)) return nullptr;
    auto* body = static_cast<BodyState*>(object->getUserPointer());
    if (body->parts.empty()) return nullptr;
    // The child order can differ from parts: removing A from A, B, C leaves the compound with C,
    // B, as Bullet swaps the last child into the gap, while parts holds B, C. The child shape's
    // user pointer is right in both cases.
    if (childIndex >= 0 && childIndex < body->shape->getNumChildShapes())
        return static_cast<ColliderState*>(
            body->shape->getChildShape(childIndex)->getUserPointer());
    // Without a usable child index, the first part answers for the whole body.
    return body->parts.front();
}

void readdBody(WorldState& w, BodyState& b) {
    btRigidBody* body = b.body.get();
    // Bullet takes the filter group and mask when a body is added, so a change of kind needs a
    // removal and a new add. The shape is swapped while the body is out.
    if (body->isInWorld()) w.world.removeRigidBody(body);
    body->setCollisionShape(b.parts.empty() ? static_cast<btCollisionShape*>(b.emptyShape.get())
                                            : b.shape.get());
    if (b.kinematic)
        w.world.addRigidBody(body, kKinematicGroup, kKinematicMask);
    else
        w.world.addRigidBody(body, kDynamicGroup, kDynamicMask);
}

void applyMassProperties(WorldState& w, BodyState& b) {
    const RigidbodyDef& def = b.owner->def();
    btRigidBody* body = b.body.get();
    b.kinematic = def.isKinematic;
    // Read before setMassProps, which marks a body of zero mass as static. Writing these flags
    // back afterwards drops that mark, so a kinematic body is kinematic and not static.
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.parts.empty()) {
            // A body without colliders turns like a ball of half a metre.
            const btScalar i = btScalar(0.4) * def.mass * btScalar(0.25);
            // A solid ball has 2/5 m r², and r² is 0.25 for a radius of 0.5. A mass of 10 gives
            // 0.4 * 10 * 0.25 = 1 kg·m² about each axis.
            inertia = btVector3(i, i, i);
        } else {
            // Bullet estimates a compound's inertia from the box around all its children, so
            // addCollider and removeCollider come back here whenever the parts change.
            b.shape->calculateLocalInertia(def.mass, inertia);
        }
        body->setMassProps(def.mass, inertia);
    }
    body->setCollisionFlags(flags);
    // The world adds gravity itself at the start of each step (see applyGravity).
    body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
    body->updateInertiaTensor();
    body->clearForces();
    if (!b.parts.empty()) {
        // A Bullet body has one friction and one restitution, so the first part's material counts
        // for all parts. Without parts the earlier values stay.
        const PhysicsMaterial& m = w.materials.find(b.parts.front()->owner->material());
        body->setFriction(m.dynamicFriction);
        body->setRestitution(m.bounciness);
    }
    // Comes last because adding the body reads its collision flags and b.kinematic as set above.
    readdBody(w, b);
}

void moveCenterOfMass(BodyState& b, Vec3 com) {
    // Keeps the rule that a child's transform is its localPose shifted by -com. Moving com from
    // (0, 0, 0) to (0, -1, 0) lifts the children by 1 in the body's frame and lowers the body's
    // origin by 1, so in the world no shape moves.
    const btTransform shift(btQuaternion::getIdentity(), toBt(-com));
    for (int i = 0; i < b.shape->getNumChildShapes(); ++i) {
        auto* part = static_cast<ColliderState*>(b.shape->getChildShape(i)->getUserPointer());
        // False skips the bounding box for each child; it is recalculated once after the loop.
        b.shape->updateChildTransform(i, shift * part->localPose, false);
    }
    b.shape->recalculateLocalAabb();
    const btTransform& pose = b.body->getWorldTransform();
    // Needs the old b.com to find the object's origin, so the new value is stored only at the end.
    const btVector3 objectOrigin = pose.getOrigin() - pose.getBasis() * toBt(b.com);
    btTransform moved = pose;
    moved.setOrigin(objectOrigin + pose.getBasis() * toBt(com));
    b.body->setWorldTransform(moved);
    b.body->setInterpolationWorldTransform(moved);
    b.com = com;
}

}  // namespace detail

using detail::BodyState;
using detail::ColliderState;
using detail::fromBt;
using detail::toBt;

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def)
    : state_(std::make_unique<detail::WorldState>(def)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::install(Runtime& runtime) {
    runtime.provide<PhysicsWorld>(this);
    // Events are delivered after step has returned, so game callbacks never run inside Bullet's
    // own step. The hook keeps this and runtime by address, and both must be alive whenever it is
    // called.
    runtime.hooks().physicsStep = [this, &runtime](float seconds) {
        step(seconds);
        deliverTriggerEvents(runtime);
    };
}

Vec3 PhysicsWorld::gravity() const {
    return fromBt(state_->world.getGravity());
}

// The bodies have Bullet's own gravity switched off, so the vector is only stored here. step reads
// it for applyGravity, and a change takes effect from the next step.
void PhysicsWorld::setGravity(Vec3 gravity) {
    state_->world.setGravity(toBt(gravity));
}

PhysicsMaterials& PhysicsWorld::materials() {
    return state_->materials;
}
const PhysicsMaterials& PhysicsWorld::materials() const {
    return state_->materials;
}

std::size_t PhysicsWorld::bodyCount() const {
    return state_->bodies.size();
}

std::size_t PhysicsWorld::standaloneColliderCount() const {
    // Parts of a body have no object of their own, so this counts static colliders and triggers.
    return static_cast<std::size_t>(std::count_if(
        state_->colliders.begin(), state_->colliders.end(),
        [](const std::unique_ptr<ColliderState>& c) { return c->object != nullptr; }));
}

// ---- registration ---------------------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.state_) return;
    auto st = std::make_unique<BodyState>();
    st->owner = &rb;
    st->shape = std::make_unique<btCompoundShape>(false);
    st->emptyShape = std::make_unique<btEmptyShape>();
    st->com = rb.centerOfMass();
    const Transform& t = rb.transform();
    st->lastPosition = t.position();
    st->lastRotation = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, st->emptyShape.get());
    st->body = std::make_unique<btRigidBody>(info);
    st->body->setWorldTransform(detail::bodyPose(st->lastPosition, st->lastRotation, st->com));
    st->body->setInterpolationWorldTransform(st->body->getWorldTransform());
    st->body->setUserPointer(st.get());
    st->body->setUserIndex(static_cast<int>(detail::ObjectKind::Body));
    // Setting a velocity does not wake a sleeping Bullet body, so one that slept would not follow
    // what applyGravity writes in each step.
    st->body->setActivationState(DISABLE_DEACTIVATION);
    st->body->setSleepingThresholds(0, 0);
    // Must be set before the parts are collected, because addCollider reaches the body through
    // rb->state_.
    rb.state_ = st.get();
    rb.world_ = this;
    // The state lives on the heap, so this reference and Bullet's user pointer stay valid when the
    // owning pointer moves into the vector.
    BodyState& body = *st;
    state_->bodies.push_back(std::move(st));

    std::vector<Collider*> parts;
    detail::collectParts(rb.transform(), rb, parts);
    for (Collider* c : parts) {
        // addCollider turned these colliders away while the body was not running, so they are
        // picked up here. Triggers are left out because they never become parts.
        if (!c->isTrigger() && !c->registered() && c->isActiveAndEnabled() &&
            detail::findAttachedBody(*c) == &rb)
            addCollider(*c);
    }
    // Each added part has done this already, but a body without colliders gets its mass and enters
    // the world only through this call.
    detail::applyMassProperties(*state_, body);
    // Restores the velocities that removeBody saved, so a body switched off and on again goes on
    // moving; a kinematic one starts at rest.
    body.body->setLinearVelocity(rb.def().isKinematic ? btVector3(0, 0, 0) : toBt(rb.velocity_));
    body.body->setAngularVelocity(rb.def().isKinematic ? btVector3(0, 0, 0)
                                                       : toBt(rb.angularVelocity_));
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyState* st = rb.state_;
    if (!st) return;
    rb.velocity_ = fromBt(st->body->getLinearVelocity());
    rb.angularVelocity_ = fromBt(st->body->getAngularVelocity());
    state_->world.removeRigidBody(st->body.get());
    // The body is gone before its parts are taken off it: a part removed from a body
    // still in use puts that body back into the world with its new mass.
    rb.state_ = nullptr;
    // Its colliders wait for the body to come back.
    const std::vector<ColliderState*> parts = st->parts;
    // Loops over a copy, since removeCollider erases each part from st->parts.
    for (ColliderState* part : parts) removeCollider(*part->owner);
    // Frees the state, and with it the Bullet body, so this has to stay the last use of st.
    std::erase_if(state_->bodies,
                  [st](const std::unique_ptr<BodyState>& b) { return b.get() == st; });
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.state_) return;
    Rigidbody* rb = detail::findAttachedBody(c);
    if (rb && !c.isTrigger() && !rb->simulated()) return;  // the body takes it when it starts
    auto st = std::make_unique<ColliderState>();
    st->owner = &c;
    st->serial = state_->nextSerial++;
    // The shape may point into buffers held by *st, so that state has to be kept together with it.
    btCollisionShape* shape = c.createShape(c.transform().lossyScale(), *st);
    // Leaves c.state_ null, so the collider counts as unregistered and can be added again.
    if (!shape) return;  // the collider has said what is wrong with its data
    st->shape.reset(shape);
    st->shape->setUserPointer(st.get());
    c.state_ = st.get();
    c.world_ = this;
    ColliderState& col = *st;
    state_->colliders.push_back(std::move(st));

    if (rb && !c.isTrigger()) {
        BodyState& body = *rb->state_;
        col.body = &body;
        col.localPose = detail::partPose(c, *rb, col);
        const btTransform shift(btQuaternion::getIdentity(), toBt(-body.com));
        // The compound wants poses relative to the centre of mass, while localPose stays relative
        // to the object so that moveCenterOfMass can lay the parts out again. The compound only
        // borrows the shape; col owns it.
        body.shape->addChildShape(shift * col.localPose, col.shape.get());
        body.parts.push_back(&col);
        detail::applyMassProperties(*state_, body);
        return;
    }
    const PhysicsMaterial& m = state_->materials.find(c.material());
    col.object = std::make_unique<btCollisionObject>();
    col.object->setCollisionShape(col.shape.get());
    col.object->setUserPointer(&col);
    col.object->setUserIndex(static_cast<int>(detail::ObjectKind::Standalone));
    col.object->setFriction(m.dynamicFriction);
    col.object->setRestitution(m.bounciness);
    const btTransform centre(btQuaternion::getIdentity(),
                             toBt(c.center() * c.transform().lossyScale() + col.shapeOffset));
    // A collider with a body that gets this far is a trigger, as solid ones returned above. It is
    // placed from the body's transform in every step, with the relative pose fixed here.
    if (rb) {
        col.follows = rb;
        col.localPose = detail::objectPose(rb->transform()).inverse() *
                        detail::objectPose(c.transform()) * centre;
        state_->followers.push_back(&col);
    } else {
        col.localPose = centre;
        detail::watch(*state_, c, col);
    }
    // Stored exactly as set, so followPose can tell by comparison whether the object has to be
    // touched at all.
    col.lastPose = detail::objectPose(rb ? rb->transform() : c.transform()) * col.localPose;
    col.object->setWorldTransform(col.lastPose);
    if (c.isTrigger()) {
        // Set before the object is added, since DynamicsWorld decides then whether it rests. The
        // kinematic flag puts a trigger among the movers, whose boxes are kept up to date, and the
        // other flag lets it find contacts without pushing.
        col.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips a pair if neither side is active, so a trigger stays awake.
        col.object->setActivationState(DISABLE_DEACTIVATION);
        state_->world.addCollisionObject(col.object.get(), detail::kTriggerGroup,
                                         detail::kTriggerMask);
    } else {
        col.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        state_->world.addCollisionObject(col.object.get(), detail::kStaticGroup,
                                         detail::kStaticMask);
        ++state_->staticsSinceRebuild;
        // Every new static collider restarts the wait, so a load spread over several steps ends in
        // one rebuild.
        state_->stepsSinceStaticAdded = 0;
    }
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderState* st = c.state_;
    if (!st) return;
    detail::purgePairs(*state_, &c);
    if (st->object) {
        std::erase(state_->followers, st);
        if (!st->follows) detail::stopWatching(*state_, c, *st);
        state_->world.removeCollisionObject(st->object.get());
    } else if (BodyState* body = st->body) {
        // The compound holds a bare pointer to the shape, so the child has to go before the state
        // that owns the shape is freed below.
        body->shape->removeChildShape(st->shape.get());
        std::erase(body->parts, st);
        // False while removeBody is taking the parts off, because it has already cleared the
        // owner's state; otherwise the body gets its new mass and goes back into the world.
        if (body->owner->physicsState() == body) detail::applyMassProperties(*state_, *body);
    }
    c.state_ = nullptr;
    // Searched from the newest: a scene going away removes its colliders newest
    // first, so unloading thousands stays linear.
    auto& all = state_->colliders;
    const auto it =
        std::find_if(all.rbegin(), all.rend(),
                     [st](const std::unique_ptr<ColliderState>& p) { return p.get() == st; });
    // A reverse iterator's base lies one element further on. For the newest entry it.base() is
    // end(), and stepping once first gives the last element, which is the one to erase.
    if (it != all.rend()) all.erase(std::next(it).base());
}

void PhysicsWorld::addStepListener(PhysicsStepListener& listener) {
    // Adding a listener twice has no effect, so it is called once per step.
    if (std::find(state_->listeners.begin(), state_->listeners.end(), &listener) ==
        state_->listeners.end())
        state_->listeners.push_back(&listener);
}

void PhysicsWorld::removeStepListener(PhysicsStepListener& listener) {
    std::erase(state_->listeners, &listener);
}

// ---- the step -------------------------------------------------------------------------

namespace {

/// Game code moved the object (a reset, a teleport) or drives a kinematic body.
void pullPose(BodyState& b) {
    const Transform& t = b.owner->transform();
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    // The comparison is exact: a body that nobody touched still has the pose that pushPose stored.
    // A kinematic body takes its transform's pose in every step.
    if (!b.kinematic && p == b.lastPosition && r == b.lastRotation) return;
    const btTransform pose = detail::bodyPose(p, r, b.com);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.lastPosition = p;
    b.lastRotation = r;
}

/// Gravity goes into the velocity before anything else of the step, so the wheels'
/// ground forces, which act one after the other, see this step's fall already.
void applyGravity(BodyState& b, const btVector3& gravity, float dt) {
    if (b.kinematic || !b.owner->useGravity()) return;
    b.body->setLinearVelocity(b.body->getLinearVelocity() + gravity * dt);
}

void applyDamping(BodyState& b, float dt) {
    if (b.kinematic) return;
    const RigidbodyDef& def = b.owner->def();
    btRigidBody& body = *b.body;
    // Dividing slows the body without ever turning it round, however large the drag. With drag 100
    // and a step of 0.02 s the divisor is 3, where a factor of 1 - drag * dt would be -1. Negative
    // drag counts as zero.
    body.setLinearVelocity(body.getLinearVelocity() / (1.0f + std::max(def.drag, 0.0f) * dt));
    btVector3 w = body.getAngularVelocity() / (1.0f + std::max(def.angularDrag, 0.0f) * dt);
    // Added after the damping, so this step's share is not damped, and cleared so that it acts for
    // one step only.
    w += toBt(b.pendingAngularAcceleration * dt);
    b.pendingAngularAcceleration = Vec3(0.0f);
    body.setAngularVelocity(w);
}

void pushPose(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) return;
    const btTransform& pose = body.getWorldTransform();
    const Quat r = fromBt(pose.getRotation());
    // Undoes bodyPose: the rotated centre of mass is taken off to get back to the object's origin.
    const Vec3 p = fromBt(pose.getOrigin()) - r * b.com;
    Transform& t = b.owner->transform();
    t.setPosition(p);
    t.setRotation(r);
    // Read back from the transform instead of copied from p and r, so a rounding difference in the
    // transform does not look like a move to pullPose.
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    const float maxW = b.owner->maxAngularVelocity();
    const btScalar w = body.getAngularVelocity().length();
    // Scales the vector so that its axis is kept: at a limit of 7 a speed of 14 is halved. A
    // negative limit means none.
    if (maxW >= 0.0f && w > maxW) body.setAngularVelocity(body.getAngularVelocity() * (maxW / w));
}

void followPose(detail::DynamicsWorld& world, ColliderState& c) {
    const Transform& t = c.follows ? c.follows->transform() : c.owner->transform();
    const btTransform pose = detail::objectPose(t) * c.localPose;
    // An unchanged pose costs no box update in the broadphase.
    if (pose == c.lastPose) return;
    c.object->setWorldTransform(pose);
    c.lastPose = pose;
    // Needs the new world transform in place. It refreshes the box of a static collider only;
    // triggers get theirs within Bullet's step.
    world.moved(c.object.get());
}

/// Static colliders join the broadphase's tree of fixed objects one at a time, as
/// they come; once a load's worth of them has settled there, the trees are rebuilt
/// balanced, so ray casts and the bodies' pair search stay short among thousands.
void rebuildBroadphaseAfterALoad(detail::WorldState& w) {
    constexpr std::size_t kLoadWorth = 64;
    constexpr int kSettleSteps = 3;
    // The step counter rises only once 64 static colliders are waiting. If the last one came
    // before this step, the count goes 1, 2, 3 and the rebuild happens in the third step; fewer
    // than 64 simply wait for more.
    if (w.staticsSinceRebuild < kLoadWorth || ++w.stepsSinceStaticAdded < kSettleSteps) return;
    w.broadphase.optimize();
    w.staticsSinceRebuild = 0;
}

/// The standalone colliders whose objects moved since the last step take their poses.
void followMoves(detail::WorldState& w) {
    for (ColliderState* c : w.moved) {
        c->moveQueued = false;
        followPose(w.world, *c);
    }
    w.moved.clear();
}

}  // namespace

void PhysicsWorld::step(float seconds) {
    // Written as a negation so that NaN is turned away too, along with zero, negative and infinite
    // times.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    detail::WorldState& w = *state_;
    rebuildBroadphaseAfterALoad(w);
    for (auto& b : w.bodies) {
        pullPose(*b);
        applyDamping(*b, seconds);
        // Follows the damping, so the speed gained from gravity in this step is not damped until
        // the next one.
        applyGravity(*b, w.world.getGravity(), seconds);
    }
    for (ColliderState* c : w.followers) followPose(w.world, *c);
    followMoves(w);
    // A listener may disable itself while it runs.
    const std::vector<PhysicsStepListener*> listeners = w.listeners;
    for (PhysicsStepListener* l : listeners) {
        // Looked up in the live list, so a listener removed by an earlier one is not called any
        // more. One added during the loop waits for the next step.
        if (std::find(w.listeners.begin(), w.listeners.end(), l) != w.listeners.end())
            l->prePhysicsStep(seconds);
    }
    // With a substep limit of 0 Bullet takes the whole time as one step and carries no remainder
    // over.
    w.world.stepSimulation(seconds, 0, seconds);
    for (auto& b : w.bodies) pushPose(*b);
    // Uses the contacts that the step above left in the dispatcher.
    collectTriggerPairs();
}

void PhysicsWorld::collectTriggerPairs() {
    detail::WorldState& w = *state_;
    std::vector<detail::TriggerPair> now;
    const int manifolds = w.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const bool t0 = detail::isTriggerObject(m->getBody0());
        const bool t1 = detail::isTriggerObject(m->getBody1());
        if (t0 == t1) continue;  // no trigger, or two triggers
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet also keeps points of shapes that are near but still apart; only a distance of
            // zero or less counts as touching.
            if (pt.getDistance() > 0) continue;
            // For a body the point's index names the compound child, which is how a pair gets a
            // single collider and not the whole body.
            ColliderState* c0 = detail::colliderOf(m->getBody0(), pt.m_index0);
            ColliderState* c1 = detail::colliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1) continue;
            ColliderState* trigger = t0 ? c0 : c1;
            ColliderState* other = t0 ? c1 : c0;
            // A body's own triggers do not report the body.
            if (trigger->follows && other->body && trigger->follows->physicsState() == other->body)
                continue;
            now.push_back({trigger->serial, other->serial, trigger->owner, other->owner});
        }
    }
    // One pair can have many contact points, so duplicates are removed, and set_difference needs
    // both ranges sorted. If touching held A, B and now holds B, C, then C has entered and A has
    // exited.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<detail::TriggerPair> entered;
    std::vector<detail::TriggerPair> exited;
    std::set_difference(now.begin(), now.end(), w.touching.begin(), w.touching.end(),
                        std::back_inserter(entered));
    std::set_difference(w.touching.begin(), w.touching.end(), now.begin(), now.end(),
                        std::back_inserter(exited));
    for (const auto& p : entered) w.events.push_back({p, true});
    for (const auto& p : exited) w.events.push_back({p, false});
    w.touching = std::move(now);
}

namespace {

/// The trigger's side hears about `other`; the other side hears about the trigger.
void deliverPair(Runtime& runtime, Collider& trigger, Collider& other, bool enter) {
    // Each side lists the collider's object and then its body's object. For a free trigger and a
    // wheel below a truck, the trigger's object hears about the wheel, and both the wheel and the
    // truck hear about the trigger.
    GameObject* sides[2][2] = {{&trigger.gameObject(), nullptr}, {&other.gameObject(), nullptr}};
    if (Rigidbody* rb = trigger.attachedRigidbody()) sides[0][1] = &rb->gameObject();
    if (Rigidbody* rb = other.attachedRigidbody()) sides[1][1] = &rb->gameObject();
    std::vector<GameObject*> told;
    for (int side = 0; side < 2; ++side) {
        Collider& about = side == 0 ? other : trigger;
        for (GameObject* o : sides[side]) {
            // The collider and its body often share one object, which is then told once.
            if (!o || std::find(told.begin(), told.end(), o) != told.end()) continue;
            told.push_back(o);
            runtime.deliverTrigger(*o, about, enter);
        }
    }
}

}  // namespace

void PhysicsWorld::deliverTriggerEvents(Runtime& runtime) {
    std::vector<detail::TriggerEvent> events;
    // Callbacks can remove colliders, which makes purgePairs erase from the queue, so the loop
    // walks a list of its own.
    events.swap(state_->events);
    for (const detail::TriggerEvent& e : events) {
        // A behaviour told earlier may have switched one of the two off.
        if (!e.pair.trigger->registered() || !e.pair.other->registered()) continue;
        deliverPair(runtime, *e.pair.trigger, *e.pair.other, e.enter);
    }
}

// ---- queries ----------------------------------------------------------------------------

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const BodyState* ignore, bool triggers)
        : ClosestRayResultCallback(from, to), ignore_(ignore), triggers_(triggers) {}

    // Turns away the ignored body and, if they are not wanted, triggers, before their shapes are
    // tested. Triggers that follow the ignored body are passed through as well.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ignore_ && o == ignore_->body.get()) return false;
        if (detail::isTriggerObject(o)) {
            if (!triggers_) return false;
            const auto* c = static_cast<const ColliderState*>(o->getUserPointer());
            if (ignore_ && c->follows && c->follows->physicsState() == ignore_) return false;
        }
        // The base class filters the ray as a member of the default group, which all the masks
        // above include.
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Recorded along with each closer hit, so child always belongs to the object that the base
        // class stores. It is -1 if Bullet gives no shape information.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;

private:
    const BodyState* ignore_;
    bool triggers_;
};

}  // namespace

bool PhysicsWorld::raycast(const RayQuery& query, RaycastHit& hit) const {
    const float len = glm::length(query.direction);
    // The negated comparisons also reject NaN. A direction of almost no length cannot be
    // normalised, so it counts as a miss.
    if (!(len > 1e-9f) || !std::isfinite(len) || !(query.maxDistance > 0.0f)) return false;
    const Vec3 dir = query.direction / len;
    // Bullet needs an end point; "infinite" rays reach far past any level.
    const float reach = std::isfinite(query.maxDistance) ? query.maxDistance : 1.0e5f;
    const btVector3 from = toBt(query.origin);
    const btVector3 to = toBt(query.origin + dir * reach);
    const BodyState* ignore = query.ignoreBody ? query.ignoreBody->physicsState() : nullptr;
    RayCallback cb(from, to, ignore, query.hitTriggers);
    state_->world.rayTest(from, to, cb);
    // On a miss the caller's hit is left as it was.
    if (!cb.hasHit()) return false;
    ColliderState* c = detail::colliderOf(cb.m_collisionObject, cb.child);
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
    // The fraction refers to the segment actually cast: 0.00005 of an infinite ray's 100000 m is 5
    // m.
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * reach;
    hit.collider = c ? c->owner : nullptr;
    // Only parts have body set, so a trigger that follows a body gives null here too.
    hit.rigidbody = c && c->body ? c->body->owner : nullptr;
    return true;
}

// A raycast that passes through self and, by the query's default, through triggers. On a miss out
// is not written, and a length of zero or less is a miss.
bool PhysicsWorld::castGround(Vec3 origin, Vec3 direction, float length, const Rigidbody* self,
                              GroundContact& out) const {
    RayQuery q;
    q.origin = origin;
    q.direction = direction;
    q.maxDistance = length;
    q.ignoreBody = self;
    RaycastHit hit;
    if (!raycast(q, hit)) return false;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.collider = hit.collider;
    return true;
}

}  // namespace engine
