#include "engine/physics/wheel/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

float finiteOr0(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

Rigidbody* findBody(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent()) {
        if (auto* rb = p->gameObject().getComponent<Rigidbody>()) return rb;
    }
    return nullptr;
}

/// Masses m_i with sum M whose balance point is the centre of mass: the least-squares
/// answer of sum m_i = M, sum m_i x_i = 0, sum m_i z_i = 0 (x, z about the centre of mass).
std::vector<float> shareMass(float mass, const std::vector<Vec2>& at) {
    const std::size_t n = at.size();
    std::vector<float> out(n, n ? mass / static_cast<float>(n) : 0.0f);
    if (n < 3) return out;
    double sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
    for (const Vec2& p : at) {
        sx += p.x;
        sz += p.y;
        sxx += double(p.x) * p.x;
        sxz += double(p.x) * p.y;
        szz += double(p.y) * p.y;
    }
    const double nn = static_cast<double>(n);
    const glm::dmat3 g(nn, sx, sz, sx, sxx, sxz, sz, sxz, szz);
    if (std::abs(glm::determinant(g)) < 1e-9) return out;  // wheels in a line
    const glm::dvec3 l = glm::inverse(g) * glm::dvec3(mass, 0.0, 0.0);
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<float>(std::max(0.0, l.x + l.y * at[i].x + l.z * at[i].y));
        total += out[i];
    }
    // A centre of mass outside the wheels leaves some shares at zero; keep the sum.
    if (total <= 0.0) return std::vector<float>(n, mass / static_cast<float>(n));
    for (float& m : out) m = static_cast<float>(m * mass / total);
    return out;
}

}  // namespace

WheelCollider::~WheelCollider() {
    if (world_) world_->removeStepListener(*this);
    if (body_) std::erase(body_->wheels_, this);
}

void WheelCollider::onEnable() {
    world_ = runtime().service<PhysicsWorld>();
    body_ = findBody(transform());
    if (!world_ || !body_) return;
    world_->addStepListener(*this);
    if (std::find(body_->wheels_.begin(), body_->wheels_.end(), this) == body_->wheels_.end())
        body_->wheels_.push_back(this);
    sharedCount_ = 0;  // the body's wheels changed: share its mass again
}

void WheelCollider::onDisable() {
    if (world_) world_->removeStepListener(*this);
    if (body_) {
        std::erase(body_->wheels_, this);
        for (WheelCollider* w : body_->wheels_) w->sharedCount_ = 0;
    }
    grounded_ = false;
    hit_ = WheelHit{};
}

void WheelCollider::setWheelDampingRate(float v) {
    if (std::isfinite(v)) def_.wheelDampingRate = std::max(v, 0.0f);
}

void WheelCollider::setForceAppPointDistance(float m) {
    if (std::isfinite(m)) def_.forceAppPointDistance = m;
}

void WheelCollider::setMass(float kg) {
    if (std::isfinite(kg) && kg > 0.0f) def_.mass = kg;
}

void WheelCollider::setMotorTorque(float nm) {
    motorTorque_ = finiteOr0(nm);
}

void WheelCollider::setBrakeTorque(float nm) {
    brakeTorque_ = std::max(finiteOr0(nm), 0.0f);
}

void WheelCollider::setSteerAngle(float degrees) {
    steerAngle_ = finiteOr0(degrees);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

Vec3 WheelCollider::steeredForward() const {
    const Transform& t = transform();
    return angleAxis(steerAngle_, t.up()) * t.forward();
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    position = t.transformPoint(def_.center) - t.up() * extension_;
    rotation =
        t.rotation() * angleAxis(steerAngle_, Vec3(0, 1, 0)) * angleAxis(spinAngle_, Vec3(1, 0, 0));
}

void WheelCollider::refreshSprungMasses() {
    const auto& wheels = body_->wheels();
    const Vec3 com = body_->centerOfMass();
    if (sharedCount_ == wheels.size() && sharedMass_ == body_->mass() && sharedCom_ == com) return;
    const Vec3 comWorld = body_->worldCenterOfMass();
    const Quat inv = glm::inverse(body_->transform().rotation());
    std::vector<Vec2> at;
    for (const WheelCollider* w : wheels) {
        const Vec3 local = inv * (w->transform().transformPoint(w->def_.center) - comWorld);
        at.emplace_back(local.x, local.z);
    }
    const std::vector<float> shares = shareMass(body_->mass(), at);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i];
        w->sprungMass_ = shares[i];
        w->sharedMass_ = body_->mass();
        w->sharedCom_ = com;
        w->sharedCount_ = wheels.size();
    }
}

void WheelCollider::prePhysicsStep(float dt) {
    if (!body_ || !body_->simulated() || body_->isKinematic() || !world_) {
        grounded_ = false;
        return;
    }
    // A body's wheels are stepped together by its first wheel: their grip is one
    // problem, since every push moves the patches of the others.
    if (body_->wheels().empty() || body_->wheels().front() != this) return;
    refreshSprungMasses();
    std::vector<WheelCollider*> onGround;
    for (WheelCollider* w : body_->wheels()) {
        if (w->world_ != world_) continue;
        if (w->simulateSuspension(dt)) onGround.push_back(w);
    }
    solveGrip(onGround, dt);
    for (WheelCollider* w : body_->wheels())
        w->spinAngle_ = std::fmod(w->spinAngle_ + w->spin_ * dt * kRadToDeg, 360.0f);
}

bool WheelCollider::simulateSuspension(float dt) {
    const Transform& t = transform();
    const Vec3 up = t.up();
    const float radius = std::max(def_.radius, 1e-3f);
    const float travel = std::max(def_.suspensionDistance, 0.0f);
    // Cast from a radius above the travel, so a wheel pressed past it still finds the ground.
    const Vec3 origin = t.transformPoint(def_.center) + up * radius;
    const float length = radius + travel + radius;
    const GroundQuery* ground = groundOverride_ ? groundOverride_ : world_;
    GroundContact contact;
    if (ground->castGround(origin, -up, length, body_, contact) && contact.distance <= length &&
        std::isfinite(contact.distance)) {
        simulateGround(contact, dt);
        return true;
    }
    simulateAir(dt);
    return false;
}

void WheelCollider::solveGrip(const std::vector<WheelCollider*>& wheels, float dt) {
    if (wheels.empty()) return;
    Rigidbody& body = *wheels.front()->body_;
    const TyreModelDef& model = wheels.front()->tyreModel_;
    // At speed each tyre slides on its curve and one pass is the answer; a tyre that
    // may hold needs the others' pushes in its own, so then the wheels take turns.
    bool holding = false;
    for (WheelCollider* w : wheels) {
        w->patch_.pushed = Vec3(0.0f);
        holding = holding || mayHold(w->patchInput(dt), w->tyreModel_);
    }
    const int passes = holding ? std::max(model.holdPasses, 1) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (WheelCollider* w : wheels) {
            Patch& p = w->patch_;
            if (pass > 0) body.addForceAtPosition(-p.pushed, p.at, ForceMode::Impulse);
            TyreAnchor anchor = w->anchor_;
            p.out = solveTyre(w->patchInput(dt), w->tyreModel_, anchor);
            p.anchor = anchor;
            p.pushed = (p.forward * p.out.forwardForce + p.right * p.out.sidewaysForce) * dt;
            // At once, so the next wheel sees the velocity this one leaves.
            body.addForceAtPosition(p.pushed, p.at, ForceMode::Impulse);
        }
    }
    for (WheelCollider* w : wheels) {
        Patch& p = w->patch_;
        w->spin_ = std::isfinite(p.out.spin) ? p.out.spin : 0.0f;
        w->anchor_ = p.anchor;
        const Vec3 v = w->patchVelocity();
        const float ground = glm::dot(v, p.forward);
        const float slipSpeed = w->spin_ * std::max(w->def_.radius, 1e-3f) - ground;
        advanceAnchor(w->anchor_, slipSpeed, glm::dot(v, p.right), dt);
        w->hit_.forwardSlip = p.out.forwardSlip;
        w->hit_.forwardSlipRatio =
            slipSpeed / std::max(std::abs(ground), w->tyreModel_.slipSpeedFloor);
        w->hit_.sidewaysSlip = p.out.sidewaysSlip;
    }
}

Vec3 WheelCollider::patchVelocity() const {
    return body_->pointVelocity(patch_.point) - patch_.groundVelocity;
}

TyreInput WheelCollider::patchInput(float dt) const {
    TyreInput in = tyreInput(dt);
    const Vec3 v = patchVelocity();
    in.forwardSpeed = glm::dot(v, patch_.forward);
    in.sidewaysSpeed = glm::dot(v, patch_.right);
    in.load = patch_.load;
    in.forwardMass = patch_.forwardMass;
    in.sidewaysMass = patch_.sidewaysMass;
    return in;
}

TyreInput WheelCollider::tyreInput(float dt) const {
    TyreInput in;
    in.dt = dt;
    in.radius = std::max(def_.radius, 1e-3f);
    in.inertia = 0.5f * std::max(def_.mass, 1e-3f) * in.radius * in.radius;
    in.damping = std::max(def_.wheelDampingRate, 0.0f);
    in.spin = spin_;
    in.motorTorque = motorTorque_;
    in.brakeTorque = brakeTorque_;
    in.forward = def_.forwardFriction;
    in.sideways = def_.sidewaysFriction;
    return in;
}

void WheelCollider::simulateAir(float dt) {
    grounded_ = false;
    hit_ = WheelHit{};
    anchor_ = TyreAnchor{};
    extension_ = std::max(def_.suspensionDistance, 0.0f);
    spin_ = spinAfterStep(tyreInput(dt), 0.0f);
}

void WheelCollider::simulateGround(const GroundContact& contact, float dt) {
    const Transform& t = transform();
    const Vec3 up = t.up();
    const float radius = std::max(def_.radius, 1e-3f);
    const float travel = std::max(def_.suspensionDistance, 0.0f);
    const Vec3 gravity = world_->gravity();
    const float g = glm::length(gravity);

    // Suspension: compression measured from full extension.
    const float compression = radius + travel + radius - contact.distance;
    extension_ = clampf(travel - compression, 0.0f, travel);
    Vec3 groundVelocity(0.0f);
    if (contact.collider) {
        if (Rigidbody* rb = contact.collider->attachedRigidbody())
            groundVelocity = rb->pointVelocity(contact.point);
    }
    const Vec3 v = body_->pointVelocity(contact.point) - groundVelocity;
    // The world put this step's gravity into the velocity already; the damper answers
    // the motion the suspension had, not the fall it is about to stop.
    const float closing = -glm::dot(v - gravity * dt, up);
    const JointSpring& s = def_.suspensionSpring;
    const float rest = (1.0f - clamp01(s.targetPosition)) * travel;
    float load = sprungMass_ * g + s.spring * (compression - rest) + s.damper * closing;
    if (compression > travel) {
        // Past the end of the travel: stop the closing speed within this step.
        load += sprungMass_ * std::max(closing, 0.0f) / dt + s.spring * (compression - travel);
    }
    load = std::isfinite(load) ? std::max(load, 0.0f) : 0.0f;

    // Tyre frame on the ground.
    const Vec3 n = contact.normal;
    Vec3 forward = steeredForward();
    forward -= n * glm::dot(n, forward);
    const float flen = glm::length(forward);
    forward = flen > 1e-6f ? forward / flen : t.forward();
    const Vec3 right = glm::cross(n, forward);

    const Vec3 at = contact.point + up * def_.forceAppPointDistance;
    // The suspension pushes now; the tyres push once every wheel's load is known.
    body_->addForceAtPosition(n * load * dt, at, ForceMode::Impulse);
    patch_.point = contact.point;
    patch_.at = at;
    patch_.forward = forward;
    patch_.right = right;
    patch_.groundVelocity = groundVelocity;
    patch_.load = load;
    patch_.forwardMass = body_->effectiveMass(contact.point, forward);
    patch_.sidewaysMass = body_->effectiveMass(contact.point, right);

    grounded_ = true;
    hit_.point = contact.point;
    hit_.normal = n;
    hit_.forwardDir = forward;
    hit_.sidewaysDir = right;
    hit_.force = load;
    hit_.collider = contact.collider;
}

}  // namespace engine
