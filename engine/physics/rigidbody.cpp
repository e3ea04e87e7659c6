/*
 * Holds a body's settings and forwards velocity, force and torque calls to its Bullet body while a
 * world simulates it. Enabling registers with the runtime's PhysicsWorld and disabling withdraws;
 * state_ tells the other methods which case applies. Setters store into def_ first, so values set
 * before simulation are kept, and those that affect mass properties then go through applyDef.
 * Without state_, velocities come from the stored fields and pushes are dropped.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/detail/bullet_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel/wheel_collider.h"

namespace engine {

using detail::fromBt;
using detail::toBt;

namespace {

// Guards the vector inputs: a single NaN or infinity passed on to Bullet would spread through the
// body's position and velocity.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Wheels are told first, while this body is still registered. bodyGone must not add or remove
// entries in wheels_, because the loop is iterating over it. A body already withdrawn has no
// state_ and skips removeBody.
Rigidbody::~Rigidbody() {
    for (WheelCollider* w : wheels_) w->bodyGone();
    if (state_ && world_) world_->removeBody(*this);
}

// With no PhysicsWorld service in the runtime the body simply stays unsimulated.
void Rigidbody::onEnable() {
    if (auto* world = runtime().service<PhysicsWorld>()) world->addBody(*this);
}

void Rigidbody::onDisable() {
    if (state_ && world_) world_->removeBody(*this);
}

void Rigidbody::applyDef() {
    if (state_) detail::applyMassProperties(world_->state(), *state_);
}

void Rigidbody::setMass(float kg) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(kg > 0.0f) || !std::isfinite(kg)) return;
    def_.mass = kg;
    applyDef();
}

void Rigidbody::setDrag(float perSecond) {
    // Stored without applyDef, unlike mass. Negative values become 0, since a negative drag would
    // speed the body up.
    if (std::isfinite(perSecond)) def_.drag = std::max(perSecond, 0.0f);
}

void Rigidbody::setAngularDrag(float perSecond) {
    if (std::isfinite(perSecond)) def_.angularDrag = std::max(perSecond, 0.0f);
}

void Rigidbody::setUseGravity(bool on) {
    if (def_.useGravity == on) return;
    def_.useGravity = on;
    applyDef();
}

void Rigidbody::setKinematic(bool on) {
    if (def_.isKinematic == on) return;
    def_.isKinematic = on;
    // Both copies of the velocity are cleared, the stored one here and Bullet's below, so a body
    // switched back to dynamic starts from rest.
    velocity_ = Vec3(0.0f);
    angularVelocity_ = Vec3(0.0f);
    applyDef();
    if (state_) {
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    if (!finite(local) || local == def_.centerOfMass) return;
    def_.centerOfMass = local;
    if (state_) {
        // The centre is moved before applyDef, so the mass properties are applied with the new
        // centre in place.
        detail::moveCenterOfMass(*state_, local);
        applyDef();
    }
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    if (std::isfinite(radiansPerSecond)) def_.maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

Vec3 Rigidbody::velocity() const {
    if (def_.isKinematic) return Vec3(0.0f);
    return state_ ? fromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (def_.isKinematic || !finite(v)) return;
    // Remembered even while simulated, but the getter prefers Bullet's value as long as state_ is
    // set.
    velocity_ = v;
    if (state_) state_->body->setLinearVelocity(toBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    if (def_.isKinematic) return Vec3(0.0f);
    return state_ ? fromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (def_.isKinematic || !finite(w)) return;
    angularVelocity_ = w;
    if (state_) state_->body->setAngularVelocity(toBt(w));
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (state_) return fromBt(state_->body->getCenterOfMassPosition());
    // The local centre is rotated but not scaled: an unrotated object at (10, 0, 0) with centre
    // (0, -0.5, 0) gives (10, -0.5, 0).
    return transform().position() + transform().rotation() * def_.centerOfMass;
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    // Linear velocity plus spin × arm. A body at rest spinning at (0, 2, 0) rad/s moves at (6, 0,
    // 0) m/s at a point 3 m along +Z from its centre.
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

float Rigidbody::effectiveMass(Vec3 worldPoint, Vec3 direction) const {
    if (!state_ || def_.isKinematic) return def_.mass;
    // The denominator is the speed change along the direction per unit impulse: 1 / mass plus a
    // turning term. Through the centre of a 2 kg body it is 0.5, giving 2 kg back; off centre it
    // grows and the result shrinks.
    const btScalar d = state_->body->computeImpulseDenominator(toBt(worldPoint), toBt(direction));
    return d > 0 && std::isfinite(d) ? static_cast<float>(1.0 / d) : def_.mass;
}

float Rigidbody::inverseMass() const {
    if (!state_ || def_.isKinematic) return 0.0f;
    return static_cast<float>(state_->body->getInvMass());
}

glm::mat3 Rigidbody::inverseInertiaWorld() const {
    if (!state_ || def_.isKinematic) return glm::mat3(0.0f);
    const btMatrix3x3& m = state_->body->getInvInertiaTensorWorld();
    glm::mat3 out;
    for (int row = 0; row < 3; ++row) {
        // Bullet indexes by row and glm by column, hence the swapped indices.
        for (int col = 0; col < 3; ++col) out[col][row] = static_cast<float>(m[row][col]);
    }
    return out;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!state_ || def_.isKinematic || !finite(force)) return;
    btRigidBody& b = *state_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division by it: 2 m/s² on 1500 kg becomes 3000
            // N. Forces act over the next step, whereas the impulse modes below change velocity at
            // once.
            b.applyCentralForce(toBt(force * def_.mass));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + toBt(force));
            break;
    }
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!state_ || def_.isKinematic || !finite(force) || !finite(worldPoint)) return;
    btRigidBody& b = *state_->body;
    // Bullet takes the point relative to the centre of mass, in world axes.
    const btVector3 arm = toBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(toBt(force), arm);
            break;
        case ForceMode::Acceleration:
            b.applyForce(toBt(force * def_.mass), arm);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(toBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            // As an impulse of mass × change, this shifts the linear velocity by exactly the given
            // amount and adds spin according to the arm.
            b.applyImpulse(toBt(force * def_.mass), arm);
            break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!state_ || def_.isKinematic || !finite(torque)) return;
    btRigidBody& b = *state_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(toBt(torque));
            break;
        case ForceMode::Acceleration:
            // Accumulated rather than applied, since turning it into a torque would take the
            // inertia tensor, not just the mass.
            state_->pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(toBt(torque));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + toBt(torque));
            break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

}  // namespace engine
