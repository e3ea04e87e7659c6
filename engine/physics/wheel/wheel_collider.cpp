#include "engine/physics/wheel/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// kg a patch may present to its tyre: beyond any vehicle, far from overflow.
constexpr float kMaxPatchMass = 1e8f;
// Steer angles below this (degrees) count as straight ahead.
constexpr float kMinSteerDegrees = 1e-3f;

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
    return angleAxis(tyreSteer_, pose_.up) * pose_.forward;
}

void WheelCollider::capturePose() {
    const Transform& t = transform();
    pose_.rotation = t.rotation();
    pose_.up = pose_.rotation * Vec3(0.0f, 1.0f, 0.0f);
    pose_.forward = pose_.rotation * Vec3(0.0f, 0.0f, 1.0f);
    pose_.top = t.transformPoint(def_.center);
}

void WheelCollider::steerTyres() {
    const auto& wheels = body_->wheels();
    const Transform& bt = body_->transform();
    const Quat inv = glm::inverse(bt.rotation());
    const Vec3 origin = bt.position();
    auto local = [&](const WheelCollider* w) { return inv * (w->pose_.top - origin); };
    // The turn centre lies on the line of the unsteered axles, level with the middle
    // of the steered wheels.
    float fixedZ = 0.0f;
    float steeredX = 0.0f;
    int fixed = 0;
    int steered = 0;
    for (const WheelCollider* w : wheels) {
        const Vec3 p = local(w);
        if (std::abs(w->steerAngle_) < kMinSteerDegrees) {
            fixedZ += p.z;
            ++fixed;
        } else {
            steeredX += p.x;
            ++steered;
        }
    }
    for (WheelCollider* w : wheels) {
        w->tyreSteer_ = w->steerAngle_;
        const float share = clamp01(w->def_.ackermann);
        if (!fixed || !steered || share <= 0.0f || std::abs(w->steerAngle_) < kMinSteerDegrees)
            continue;
        const Vec3 p = local(w);
        const float arm = p.z - fixedZ / static_cast<float>(fixed);
        const float radius = arm / std::tan(w->steerAngle_ * kDegToRad);
        const float across = radius - (p.x - steeredX / static_cast<float>(steered));
        // A centre inside the wheel track would turn the tyre through 90 degrees: leave it.
        if (std::abs(arm) < 1e-3f || across * radius <= 0.0f) continue;
        const float ideal = std::atan(arm / across) * kRadToDeg;
        w->tyreSteer_ = w->steerAngle_ + share * (ideal - w->steerAngle_);
    }
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    position = t.transformPoint(def_.center) - t.up() * extension_;
    rotation =
        t.rotation() * angleAxis(tyreSteer_, Vec3(0, 1, 0)) * angleAxis(spinAngle_, Vec3(1, 0, 0));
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

/// The body's motion while its wheels are solved: pushes change this copy, and the
/// body takes the result once they agree.
struct WheelCollider::BodyMotion {
    Vec3 velocity{0.0f};
    Vec3 angular{0.0f};
    float inverseMass = 0.0f;
    glm::mat3 inverseInertia{0.0f};

    Vec3 at(Vec3 arm) const { return velocity + glm::cross(angular, arm); }
    void push(Vec3 impulse, Vec3 arm) {
        velocity += impulse * inverseMass;
        angular += inverseInertia * glm::cross(arm, impulse);
    }
    /// kg a push along `push` at `armAt` presents to the speed along `measure` at `armPoint`.
    float massOf(Vec3 push, Vec3 armAt, Vec3 measure, Vec3 armPoint) const {
        const Vec3 dv =
            push * inverseMass + glm::cross(inverseInertia * glm::cross(armAt, push), armPoint);
        const float d = glm::dot(measure, dv);
        return d > 1e-9f && std::isfinite(d) ? 1.0f / d : 0.0f;
    }
};

void WheelCollider::prePhysicsStep(float dt) {
    if (!body_ || !body_->simulated() || body_->isKinematic() || !world_) {
        grounded_ = false;
        return;
    }
    // A body's wheels are stepped together by its first wheel: their pushes are one
    // problem, since every push moves the patches of the others.
    if (body_->wheels().empty() || body_->wheels().front() != this) return;
    for (WheelCollider* w : body_->wheels()) w->capturePose();
    refreshSprungMasses();
    steerTyres();
    std::vector<WheelCollider*> onGround;
    for (WheelCollider* w : body_->wheels()) {
        if (w->world_ != world_) continue;
        if (w->findGround(dt)) onGround.push_back(w);
    }
    solveContacts(onGround, dt);
    for (WheelCollider* w : body_->wheels())
        w->spinAngle_ = std::fmod(w->spinAngle_ + w->spin_ * dt * kRadToDeg, 360.0f);
}

bool WheelCollider::findGround(float dt) {
    const Vec3 up = pose_.up;
    const float radius = std::max(def_.radius, 1e-3f);
    const float travel = std::max(def_.suspensionDistance, 0.0f);
    // Cast from a radius above the travel, so a wheel pressed past it still finds the ground.
    const Vec3 origin = pose_.top + up * radius;
    const float length = radius + travel + radius;
    const GroundQuery* ground = groundOverride_ ? groundOverride_ : world_;
    GroundContact contact;
    if (ground->castGround(origin, -up, length, body_, contact) && contact.distance <= length &&
        std::isfinite(contact.distance)) {
        layOutPatch(contact, dt);
        return true;
    }
    simulateAir(dt);
    return false;
}

void WheelCollider::solveContacts(const std::vector<WheelCollider*>& wheels, float dt) {
    if (wheels.empty()) return;
    Rigidbody& body = *wheels.front()->body_;
    const TyreModelDef& model = wheels.front()->tyreModel_;
    BodyMotion motion;
    motion.velocity = body.velocity();
    motion.angular = body.angularVelocity();
    motion.inverseMass = body.inverseMass();
    motion.inverseInertia = body.inverseInertiaWorld();
    const Vec3 com = body.worldCenterOfMass();
    const float g = glm::length(wheels.front()->world_->gravity());
    float weight = 0.0f;
    for (WheelCollider* w : wheels) {
        Patch& p = w->patch_;
        p.armPoint = p.point - com;
        p.armAt = p.at - com;
        for (Row* r : {&p.normal, &p.forward, &p.right}) {
            r->mass = motion.massOf(r->push, p.armAt, r->measure, p.armPoint);
            if (!(r->mass > 0.0f)) r->mass = std::max(body.mass(), 1e-3f);
        }
        p.tyre.forwardMass = std::min(p.forward.mass, kMaxPatchMass);
        p.tyre.sidewaysMass = std::min(p.right.mass, kMaxPatchMass);
        // Warm start: the last step's pushes are the first guess of this one's.
        if (!w->groundedBefore_) p.load = p.forwardForce = p.sidewaysForce = 0.0f;
        motion.push((p.normal.push * p.load + p.forward.push * p.forwardForce +
                     p.right.push * p.sidewaysForce) *
                        dt,
                    p.armAt);
        weight = std::max(weight, w->sprungMass_ * g);
    }
    // Solved in turn until no push changes: then the answer is the same in any order.
    const float settled = std::max(model.tolerance, 0.0f) * std::max(weight, 1.0f);
    for (int pass = 0; pass < std::max(model.maxPasses, 1); ++pass) {
        float change = 0.0f;
        for (WheelCollider* w : wheels) change = std::max(change, w->solvePass(motion, dt));
        if (change <= settled) break;
    }
    body.setVelocity(motion.velocity);
    body.setAngularVelocity(motion.angular);
    for (WheelCollider* w : wheels) w->settle(motion);
}

float WheelCollider::solvePass(BodyMotion& motion, float dt) {
    Patch& p = patch_;
    const JointSpring& s = def_.suspensionSpring;
    const Vec3 v = motion.at(p.armPoint) - p.groundVelocity;
    // Suspension, implicit in the spring and the damper so no mass or step can make it
    // ring: the load answers the compression and closing speed it leaves at the step's end.
    const float closing = -glm::dot(v, p.normal.measure) + p.load * dt / p.normal.mass;
    const float g = glm::length(world_->gravity());
    const float spring = std::max(s.spring, 0.0f);
    const float k = spring * dt + std::max(s.damper, 0.0f);
    float load = (sprungMass_ * g + spring * (p.compression - p.rest) + k * closing) /
                 (1.0f + k * dt / p.normal.mass);
    if (p.compression > p.travel) {
        // Past the end of the travel: stop the closing and press back out within the step.
        const float out = (closing + (p.compression - p.travel) / dt) * p.normal.mass / dt;
        load = std::max(load, out);
    }
    load = std::isfinite(load) ? std::max(load, 0.0f) : 0.0f;

    // The rest of the tyre's input was made safe when the patch was laid out.
    TyreInput& in = p.tyre;
    in.load = load;
    in.forwardSpeed =
        finiteOr0(glm::dot(v, p.forward.measure) - p.forwardForce * dt / p.forward.mass);
    in.sidewaysSpeed =
        finiteOr0(glm::dot(v, p.right.measure) - p.sidewaysForce * dt / p.right.mass);
    float fx = p.forwardForce;
    float fy = p.sidewaysForce;
    solveTyreForces(in, tyreModel_, anchor_, fx, fy);

    const float dLoad = load - p.load;
    const float dFx = fx - p.forwardForce;
    const float dFy = fy - p.sidewaysForce;
    motion.push((p.normal.push * dLoad + p.forward.push * dFx + p.right.push * dFy) * dt, p.armAt);
    p.load = load;
    p.forwardForce = fx;
    p.sidewaysForce = fy;
    return std::max({std::abs(dLoad), std::abs(dFx), std::abs(dFy)});
}

void WheelCollider::settle(const BodyMotion& motion) {
    Patch& p = patch_;
    const Vec3 v = motion.at(p.armPoint) - p.groundVelocity;
    const float ground = glm::dot(v, p.forward.measure);
    const TyreInput& in = p.tyre;
    const TyreOutput out = settleTyre(in, tyreModel_, anchor_, p.forwardForce, p.sidewaysForce,
                                      ground, glm::dot(v, p.right.measure));
    spin_ = std::isfinite(out.spin) ? out.spin : 0.0f;
    const float slipSpeed = spin_ * in.radius - ground;
    hit_.forwardSlip = out.forwardSlip;
    hit_.forwardSlipRatio = slipSpeed / std::max(std::abs(ground), tyreModel_.slipSpeedFloor);
    hit_.sidewaysSlip = out.sidewaysSlip;
    hit_.force = p.load;
    // The wheel sits where the suspension left it.
    extension_ = clampf(p.travel - p.compression, 0.0f, p.travel);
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
    groundedBefore_ = false;
    hit_ = WheelHit{};
    anchor_ = TyreAnchor{};
    extension_ = std::max(def_.suspensionDistance, 0.0f);
    spin_ = spinAfterStep(tyreInput(dt), 0.0f);
}

void WheelCollider::layOutPatch(const GroundContact& contact, float dt) {
    const Vec3 up = pose_.up;
    const float radius = std::max(def_.radius, 1e-3f);
    const float travel = std::max(def_.suspensionDistance, 0.0f);
    Patch& p = patch_;
    p.compression = radius + travel + radius - contact.distance;
    p.travel = travel;
    p.rest = (1.0f - clamp01(def_.suspensionSpring.targetPosition)) * travel;
    p.groundVelocity = Vec3(0.0f);
    if (contact.collider) {
        if (Rigidbody* rb = contact.collider->attachedRigidbody())
            p.groundVelocity = rb->pointVelocity(contact.point);
    }
    // Tyre frame on the ground.
    const Vec3 n = contact.normal;
    Vec3 forward = steeredForward();
    forward -= n * glm::dot(n, forward);
    const float flen = glm::length(forward);
    forward = flen > 1e-6f ? forward / flen : pose_.forward;
    const Vec3 right = glm::cross(n, forward);
    p.point = contact.point;
    p.at = contact.point + up * def_.forceAppPointDistance;
    // The suspension pushes along the ground's normal and answers the wheel's own travel.
    p.normal = {n, up, 0.0f};
    p.forward = {forward, forward, 0.0f};
    p.right = {right, right, 0.0f};
    p.tyre = sanitisedTyreInput(tyreInput(dt));
    groundedBefore_ = grounded_;
    grounded_ = true;
    hit_.point = contact.point;
    hit_.normal = n;
    hit_.forwardDir = forward;
    hit_.sidewaysDir = right;
    hit_.collider = contact.collider;
}

}  // namespace engine
