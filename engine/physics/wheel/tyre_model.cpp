#include "engine/physics/wheel/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Loads (N) and torques (N·m) beyond these are taken as these: no vehicle comes near,
// and the solver's products stay far from overflow.
constexpr float kMaxLoad = 1e8f;
constexpr float kMaxTorque = 1e8f;
constexpr float kMaxSpeed = 1e4f;
constexpr float kMaxSpin = 1e5f;
// A force is settled once it agrees with its curve to this share of the load.
constexpr float kSettled = 1e-5f;

float signOf(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

float bounded(float v, float limit) {
    return std::isfinite(v) ? clampf(v, -limit, limit) : 0.0f;
}

bool usable(const TyreInput& in) {
    return in.dt > 0.0f && std::isfinite(in.dt) && in.load > 0.0f && in.forwardMass > 0.0f &&
           in.sidewaysMass > 0.0f && in.radius > 0.0f && in.inertia > 0.0f &&
           std::isfinite(in.radius) && std::isfinite(in.inertia);
}

/// Spin after the step for an input already made finite; `locked` tells whether the
/// brake holds the wheel still.
float spinAfter(const TyreInput& in, float forwardForce, bool* locked = nullptr) {
    if (locked) *locked = false;
    if (!(in.inertia > 0.0f) || !(in.dt > 0.0f)) return 0.0f;
    const float free = in.spin + in.dt * (in.motorTorque - in.radius * forwardForce) / in.inertia;
    const float brake = in.brakeTorque * in.dt / in.inertia;
    if (std::abs(free) <= brake) {
        if (locked) *locked = true;
        return 0.0f;
    }
    return (free - signOf(free) * brake) / (1.0f + in.dt * std::max(in.damping, 0.0f) / in.inertia);
}

/// How much of the standstill damping acts at this ground speed: 1 at rest, 0 from 2 × stickSpeed.
float standstillWeight(float speed, const TyreModelDef& m) {
    const float lo = std::max(m.stickSpeed, 0.0f);
    if (lo <= 0.0f) return 0.0f;
    const float t = clamp01((std::abs(speed) - lo) / lo);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

float relaxationLength(const TyreModelDef& m) {
    return std::isfinite(m.relaxationLength) ? std::max(m.relaxationLength, 1e-3f) : 0.3f;
}

/// The deflection a tread can take before it slides flat out on the curve's asymptote.
float deflectionLimit(const WheelFrictionCurve& c, float sigma) {
    const float slip = std::max(std::abs(c.asymptoteSlip), std::abs(c.extremumSlip));
    return sigma * (std::isfinite(slip) ? std::max(slip, 1e-3f) : 1.0f);
}

/// The tread after a step in which the patch slid at `slipSpeed` while rolling at `rolling`.
float deflectionAfter(float deflection, float slipSpeed, float rolling, float dt, float sigma,
                      float limit, bool* clamped = nullptr) {
    const float d = (deflection + dt * slipSpeed) / (1.0f + dt * std::abs(rolling) / sigma);
    if (clamped) *clamped = std::abs(d) >= limit;
    return clampf(d, -limit, limit);
}

/// One axis as the solver sees it: for a force F, the mismatch F − curve force and its slope.
struct AxisValue {
    float mismatch;
    float slope;
};

/// The root of an increasing-through-zero mismatch on [−limit, limit], by Newton steps
/// kept inside a shrinking bracket (bisection whenever a step would leave it).
template <class Axis>
float solveAxis(const Axis& axis, float guess, float limit, float settled, int iterations) {
    float lo = -limit;
    float hi = limit;
    float f = clampf(std::isfinite(guess) ? guess : 0.0f, lo, hi);
    for (int i = 0; i < std::max(iterations, 1) * 2; ++i) {
        const AxisValue v = axis(f);
        if (std::abs(v.mismatch) <= settled) return f;
        if (v.mismatch > 0.0f)
            hi = f;
        else
            lo = f;
        float next = v.slope > 0.0f ? f - v.mismatch / v.slope : 0.5f * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        f = next;
        if (hi - lo <= settled) break;
    }
    return f;
}

struct Patch {
    const TyreInput& in;
    float sigma;
    float damping;  // standstill damping now, s
};

/// Forward: the force pushes the vehicle on and holds the wheel back.
struct ForwardAxis {
    const Patch& p;
    float deflection;
    float limit;

    AxisValue operator()(float force) const {
        const TyreInput& in = p.in;
        bool locked = false;
        const float spin = spinAfter(in, force, &locked);
        const float ground = in.forwardSpeed + in.dt * force / in.forwardMass;
        const float slipSpeed = spin * in.radius - ground;
        bool clamped = false;
        const float x = deflectionAfter(deflection, slipSpeed, in.forwardSpeed, in.dt, p.sigma,
                                        limit, &clamped);
        const float q = (x + p.damping * slipSpeed) / p.sigma;
        const float curve = signOf(q) * in.forward.evaluate(q) * in.load;
        const float spinSlope = locked
                                    ? 0.0f
                                    : -in.radius * in.dt / in.inertia /
                                          (1.0f + in.dt * std::max(in.damping, 0.0f) / in.inertia);
        const float slipSlope = in.radius * spinSlope - in.dt / in.forwardMass;
        const float deflectionSlope =
            clamped ? 0.0f
                    : in.dt * slipSlope / (1.0f + in.dt * std::abs(in.forwardSpeed) / p.sigma);
        const float qSlope = (deflectionSlope + p.damping * slipSlope) / p.sigma;
        return {force - curve, 1.0f - in.forward.slope(q) * in.load * qSlope};
    }
};

/// Sideways: the ground pushes against the slide.
struct SidewaysAxis {
    const Patch& p;
    float deflection;
    float limit;

    AxisValue operator()(float force) const {
        const TyreInput& in = p.in;
        const float slipSpeed = in.sidewaysSpeed + in.dt * force / in.sidewaysMass;
        bool clamped = false;
        const float y = deflectionAfter(deflection, slipSpeed, in.forwardSpeed, in.dt, p.sigma,
                                        limit, &clamped);
        const float q = (y + p.damping * slipSpeed) / p.sigma;
        const float curve = -signOf(q) * in.sideways.evaluate(q) * in.load;
        const float slipSlope = in.dt / in.sidewaysMass;
        const float deflectionSlope =
            clamped ? 0.0f
                    : in.dt * slipSlope / (1.0f + in.dt * std::abs(in.forwardSpeed) / p.sigma);
        const float qSlope = (deflectionSlope + p.damping * slipSlope) / p.sigma;
        return {force - curve, 1.0f + in.sideways.slope(q) * in.load * qSlope};
    }
};

}  // namespace

TyreInput sanitisedTyreInput(const TyreInput& raw) {
    TyreInput in = raw;
    in.motorTorque = bounded(in.motorTorque, kMaxTorque);
    in.brakeTorque = std::max(bounded(in.brakeTorque, kMaxTorque), 0.0f);
    in.spin = bounded(in.spin, kMaxSpin);
    in.forwardSpeed = bounded(in.forwardSpeed, kMaxSpeed);
    in.sidewaysSpeed = bounded(in.sidewaysSpeed, kMaxSpeed);
    in.load = bounded(in.load, kMaxLoad);
    in.forwardMass = bounded(in.forwardMass, kMaxLoad);
    in.sidewaysMass = bounded(in.sidewaysMass, kMaxLoad);
    return in;
}

void solveTyreForces(const TyreInput& in, const TyreModelDef& model, const TyreAnchor& anchor,
                     float& forwardForce, float& sidewaysForce) {
    if (!usable(in)) {
        forwardForce = sidewaysForce = 0.0f;
        return;
    }
    const float sigma = relaxationLength(model);
    const Patch patch{in, sigma,
                      std::max(model.standstillDamping, 0.0f) *
                          standstillWeight(std::hypot(in.forwardSpeed, in.sidewaysSpeed), model)};
    const float fxMax = std::max(in.forward.peak() * in.load, 1e-3f);
    const float fyMax = std::max(in.sideways.peak() * in.load, 1e-3f);
    const float settled = kSettled * in.load;
    const ForwardAxis fwd{patch, anchor.forward, deflectionLimit(in.forward, sigma)};
    const SidewaysAxis side{patch, anchor.sideways, deflectionLimit(in.sideways, sigma)};
    float fx = solveAxis(fwd, forwardForce, fxMax, settled, model.iterations);
    float fy = solveAxis(side, sidewaysForce, fyMax, settled, model.iterations);
    // Grip is shared: a tyre that drives hard holds less sideways, and the reverse.
    const float ex = fx / fxMax;
    const float ey = fy / fyMax;
    const float e = ex * ex + ey * ey;
    if (e > 1.0f) {
        const float k = 1.0f / std::sqrt(e);
        fx *= k;
        fy *= k;
    }
    forwardForce = fx;
    sidewaysForce = fy;
}

TyreOutput settleTyre(const TyreInput& in, const TyreModelDef& model, TyreAnchor& anchor,
                      float forwardForce, float sidewaysForce, float forwardSpeed,
                      float sidewaysSpeed) {
    TyreOutput out;
    out.forwardForce = bounded(forwardForce, kMaxLoad);
    out.sidewaysForce = bounded(sidewaysForce, kMaxLoad);
    out.spin = spinAfter(in, out.forwardForce);
    const float ground = bounded(forwardSpeed, kMaxSpeed);
    const float side = bounded(sidewaysSpeed, kMaxSpeed);
    const float surface = out.spin * in.radius;
    const float floor = std::max(model.slipSpeedFloor, 1e-3f);
    out.forwardSlip = (surface - ground) / std::max({std::abs(ground), std::abs(surface), floor});
    out.sidewaysSlip = std::atan(side / std::max(std::abs(ground), floor));
    if (!usable(in)) {
        anchor = TyreAnchor{};
        return out;
    }
    const float sigma = relaxationLength(model);
    anchor.forward = deflectionAfter(anchor.forward, surface - ground, ground, in.dt, sigma,
                                     deflectionLimit(in.forward, sigma));
    anchor.sideways = deflectionAfter(anchor.sideways, side, ground, in.dt, sigma,
                                      deflectionLimit(in.sideways, sigma));
    return out;
}

float spinAfterStep(const TyreInput& in, float forwardForce) {
    return spinAfter(sanitisedTyreInput(in), bounded(forwardForce, kMaxLoad));
}

TyreOutput solveTyre(const TyreInput& raw, const TyreModelDef& model, TyreAnchor& anchor) {
    const TyreInput in = sanitisedTyreInput(raw);
    float fx = 0.0f;
    float fy = 0.0f;
    solveTyreForces(in, model, anchor, fx, fy);
    const float vf = usable(in) ? in.forwardSpeed + in.dt * fx / in.forwardMass : in.forwardSpeed;
    const float vs =
        usable(in) ? in.sidewaysSpeed + in.dt * fy / in.sidewaysMass : in.sidewaysSpeed;
    return settleTyre(in, model, anchor, fx, fy, vf, vs);
}

}  // namespace engine
