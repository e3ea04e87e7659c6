#include "engine/physics/wheel/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float signOf(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

/// Spin after the step for an input already made finite.
float spinAfter(const TyreInput& in, float forwardForce) {
    if (!(in.inertia > 0.0f) || !(in.dt > 0.0f)) return 0.0f;
    const float free = in.spin + in.dt * (in.motorTorque - in.radius * forwardForce) / in.inertia;
    const float brake = in.brakeTorque * in.dt / in.inertia;
    const float braked = std::abs(free) <= brake ? 0.0f : free - signOf(free) * brake;
    return braked / (1.0f + in.dt * std::max(in.damping, 0.0f) / in.inertia);
}

/// Weight of the hold against pure slip at this ground speed: 1 at rest, 0 from 2 × stickSpeed.
float holdWeight(float speed, const TyreModelDef& m) {
    const float lo = std::max(m.stickSpeed, 0.0f);
    if (lo <= 0.0f) return 0.0f;
    const float t = clamp01((std::abs(speed) - lo) / lo);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

/// Root of an increasing function on [lo, hi], given f(lo) <= 0 <= f(hi).
template <class F>
float bisect(F&& f, float lo, float hi, int iterations) {
    for (int i = 0; i < iterations; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (f(mid) > 0.0f)
            hi = mid;
        else
            lo = mid;
    }
    return 0.5f * (lo + hi);
}

struct ForwardAxis {
    const TyreInput& in;
    const TyreModelDef& model;

    float speedAfter(float force) const { return in.forwardSpeed + in.dt * force / in.forwardMass; }
    /// Patch slip speed (tyre surface minus ground), m/s.
    float slipSpeed(float force) const {
        return spinAfter(in, force) * in.radius - speedAfter(force);
    }
    float slip(float force) const {
        const float surface = spinAfter(in, force) * in.radius;
        const float ground = speedAfter(force);
        const float scale = std::max({std::abs(ground), std::abs(surface), model.slipSpeedFloor});
        return scale > 0.0f ? (surface - ground) / scale : 0.0f;
    }
    float curveForce(float s) const { return signOf(s) * in.forward.evaluate(s) * in.load; }
};

struct SidewaysAxis {
    const TyreInput& in;
    const TyreModelDef& model;

    float slipSpeed(float force) const {
        return in.sidewaysSpeed + in.dt * force / in.sidewaysMass;
    }
    float slip(float force) const {
        const float scale = std::max(std::abs(in.forwardSpeed), model.slipSpeedFloor);
        return scale > 0.0f ? std::atan(slipSpeed(force) / scale) : 0.0f;
    }
    // The ground pushes against the slide.
    float curveForce(float s) const { return -signOf(s) * in.sideways.evaluate(s) * in.load; }
};

/// The force that agrees with the friction curve at the slip it leaves behind.
template <class Axis>
float slidingForce(const Axis& axis, float limit, int iterations) {
    // The curve never gives more than `limit`, so the mismatch changes sign in between.
    auto mismatch = [&](float f) { return f - axis.curveForce(axis.slip(f)); };
    return bisect(mismatch, -limit, limit, iterations);
}

/// The force that leaves the patch moving at `targetSlipSpeed`, clamped to static grip;
/// false when static grip is not enough (the force is then the limit, towards the hold).
template <class Axis>
bool holdingForce(const Axis& axis, float targetSlipSpeed, float limit, int iterations,
                  bool slipFallsWithForce, float& out) {
    auto miss = [&](float f) {
        const float d = axis.slipSpeed(f) - targetSlipSpeed;
        return slipFallsWithForce ? -d : d;
    };
    if (miss(-limit) > 0.0f) {
        out = -limit;
        return false;
    }
    if (miss(limit) < 0.0f) {
        out = limit;
        return false;
    }
    out = bisect(miss, -limit, limit, iterations);
    return true;
}

/// One axis: the sliding answer, blended with the hold at low speed.
template <class Axis>
float solveAxis(const Axis& axis, float staticLimit, float slideLimit, float weight,
                bool slipFallsWithForce, bool& held, float& drift, const TyreModelDef& model,
                float dt) {
    const float sliding = slidingForce(axis, slideLimit, model.iterations);
    if (weight <= 0.0f) {
        held = false;
        drift = 0.0f;
        return sliding;
    }
    const float target = -clamp01(model.anchorPullback) * drift / dt;
    float holding = 0.0f;
    // A tyre asked for more than static grip pushes with all of it and lets go of its
    // place; dropping to the slip curve instead would leave it almost no grip at walking
    // pace, and the wheels solved with it would take turns to slip.
    held = holdingForce(axis, target, staticLimit, model.iterations, slipFallsWithForce, holding);
    if (!held) drift = 0.0f;
    return weight * holding + (1.0f - weight) * sliding;
}

// Loads (N) and torques (N·m) beyond these are taken as these: no vehicle comes near,
// and the solver's products stay far from overflow.
constexpr float kMaxLoad = 1e8f;
constexpr float kMaxTorque = 1e8f;

float bounded(float v, float limit) {
    return std::isfinite(v) ? clampf(v, -limit, limit) : 0.0f;
}

/// The input with every value finite and within reach of a real vehicle.
TyreInput sanitised(const TyreInput& raw) {
    TyreInput in = raw;
    in.motorTorque = bounded(in.motorTorque, kMaxTorque);
    in.brakeTorque = std::max(bounded(in.brakeTorque, kMaxTorque), 0.0f);
    in.spin = bounded(in.spin, 1e5f);
    in.forwardSpeed = bounded(in.forwardSpeed, 1e4f);
    in.sidewaysSpeed = bounded(in.sidewaysSpeed, 1e4f);
    in.load = bounded(in.load, kMaxLoad);
    in.forwardMass = bounded(in.forwardMass, kMaxLoad);
    in.sidewaysMass = bounded(in.sidewaysMass, kMaxLoad);
    return in;
}

bool usable(const TyreInput& in) {
    return in.dt > 0.0f && std::isfinite(in.dt) && in.load > 0.0f && in.forwardMass > 0.0f &&
           in.sidewaysMass > 0.0f && in.radius > 0.0f && in.inertia > 0.0f &&
           std::isfinite(in.radius) && std::isfinite(in.inertia);
}

}  // namespace

bool mayHold(const TyreInput& in, const TyreModelDef& model) {
    return holdWeight(std::hypot(bounded(in.forwardSpeed, 1e4f), bounded(in.sidewaysSpeed, 1e4f)),
                      model) > 0.0f;
}

void advanceAnchor(TyreAnchor& anchor, float forwardSlipSpeed, float sidewaysSlipSpeed, float dt) {
    if (!std::isfinite(dt) || !(dt > 0.0f)) return;
    if (anchor.forwardHeld && std::isfinite(forwardSlipSpeed))
        anchor.forward += forwardSlipSpeed * dt;
    if (anchor.sidewaysHeld && std::isfinite(sidewaysSlipSpeed))
        anchor.sideways += sidewaysSlipSpeed * dt;
}

float spinAfterStep(const TyreInput& in, float forwardForce) {
    return spinAfter(sanitised(in), bounded(forwardForce, kMaxLoad));
}

TyreOutput solveTyre(const TyreInput& raw, const TyreModelDef& model, TyreAnchor& anchor) {
    TyreOutput out;
    const TyreInput in = sanitised(raw);
    if (!usable(in)) {
        anchor = TyreAnchor{};
        out.spin = spinAfter(in, 0.0f);
        return out;
    }
    const ForwardAxis fwd{in, model};
    const SidewaysAxis side{in, model};
    const float weight = holdWeight(std::hypot(in.forwardSpeed, in.sidewaysSpeed), model);
    const float fxMax = std::max(in.forward.peak() * in.load, 1e-3f);
    const float fyMax = std::max(in.sideways.peak() * in.load, 1e-3f);
    const float fxHold = in.forward.evaluate(in.forward.extremumSlip) * in.load;
    const float fyHold = in.sideways.evaluate(in.sideways.extremumSlip) * in.load;

    float fx = solveAxis(fwd, fxHold, fxMax, weight, true, anchor.forwardHeld, anchor.forward,
                         model, in.dt);
    float fy = solveAxis(side, fyHold, fyMax, weight, false, anchor.sidewaysHeld, anchor.sideways,
                         model, in.dt);
    // Grip is shared: a tyre that drives hard holds less sideways, and the reverse.
    const float ex = fx / fxMax;
    const float ey = fy / fyMax;
    const float e = ex * ex + ey * ey;
    if (e > 1.0f) {
        const float k = 1.0f / std::sqrt(e);
        fx *= k;
        fy *= k;
    }
    out.forwardForce = fx;
    out.sidewaysForce = fy;
    out.spin = spinAfter(in, fx);
    out.forwardSlip = fwd.slip(fx);
    out.sidewaysSlip = side.slip(fy);
    return out;
}

}  // namespace engine
