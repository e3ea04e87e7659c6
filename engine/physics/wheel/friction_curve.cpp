/*
 * Computes a tyre friction curve from two cubic pieces, plus its derivative and maximum. Each
 * method first turns negative or non-finite fields into 0. The tyre solver takes Newton steps from
 * value and slope and bounds its search by the peak, so the three must change together.
 */
#include "engine/physics/wheel/friction_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Slips closer together than this count as one point of the curve.
constexpr float kMinSlipSpan = 1e-4f;

float nonNegative(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

}  // namespace

float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::isfinite(slip) ? std::abs(slip) : 0.0f;
    const float eS = std::max(nonNegative(extremumSlip), kMinSlipSpan);
    const float eV = nonNegative(extremumValue);
    const float aV = nonNegative(asymptoteValue);
    const float k = nonNegative(stiffness);
    if (s <= eS) {
        // Rises with slope 1.5 eV / eS and arrives flat at the extremum.
        const float t = s / eS;
        return k * eV * (1.5f * t - 0.5f * t * t * t);
    }
    const float span = nonNegative(asymptoteSlip) - eS;
    // An asymptote slip at or below the extremum leaves no easing stretch, so grip drops straight
    // to the asymptote value.
    if (span <= kMinSlipSpan || s >= eS + span) return k * aV;
    const float u = (s - eS) / span;
    // With the defaults, slip 0.6 gives u = 0.5 and grip 0.75.
    return k * (eV + (aV - eV) * u * u * (3.0f - 2.0f * u));
}

float WheelFrictionCurve::slope(float slip) const {
    const float s = std::isfinite(slip) ? std::abs(slip) : 0.0f;
    const float eS = std::max(nonNegative(extremumSlip), kMinSlipSpan);
    const float eV = nonNegative(extremumValue);
    const float aV = nonNegative(asymptoteValue);
    const float k = nonNegative(stiffness);
    if (s <= eS) {
        const float t = s / eS;
        return k * eV * 1.5f * (1.0f - t * t) / eS;
    }
    const float span = nonNegative(asymptoteSlip) - eS;
    if (span <= kMinSlipSpan || s >= eS + span) return 0.0f;
    const float u = (s - eS) / span;
    return k * (aV - eV) * 6.0f * u * (1.0f - u) / span;
}

float WheelFrictionCurve::peak() const {
    // Both pieces are monotonic, so the maximum is whichever value is larger.
    return nonNegative(stiffness) *
           std::max(nonNegative(extremumValue), nonNegative(asymptoteValue));
}

}  // namespace engine
