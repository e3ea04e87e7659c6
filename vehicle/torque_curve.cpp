/*
 * Keeps a list of curve keys in time order and reads a smooth value between them. The edits go
 * through addKey, which finds the slot by binary search; evaluate relies on that order for its own
 * search. Between two keys it blends their values with a cubic whose end slopes come from tangent.
 */
#include "vehicle/torque_curve.h"

#include <algorithm>
#include <cmath>

namespace {

/// Fritsch–Carlson tangent at key i: zero at a local peak or dip, so no overshoot.
float tangent(const std::vector<VHX_CurveKey>& k, std::size_t i) {
    auto slope = [&](std::size_t a) {
        const float dt = k[a + 1].time - k[a].time;
        // Two keys at the same time would divide by zero, so such a step counts as flat.
        return dt > 0.0f ? (k[a + 1].value - k[a].value) / dt : 0.0f;
    };
    if (k.size() < 2) return 0.0f;
    if (i == 0) return slope(0);
    if (i == k.size() - 1) return slope(i - 1);
    const float before = slope(i - 1);
    const float after = slope(i);
    if (before * after <= 0.0f) return 0.0f;
    // Slopes 1 and 3 give 2 / (1 + 1/3) = 1.5, nearer the gentler side. Neither slope can be zero
    // here, since the check above has returned.
    return 2.0f / (1.0f / before + 1.0f / after);  // harmonic mean keeps it monotone
}

}  // namespace

void VHX_TorqueCurve::addKey(float time, float value) {
    if (!std::isfinite(time) || !std::isfinite(value)) return;
    const auto at = std::lower_bound(keys.begin(), keys.end(), time,
                                     [](const VHX_CurveKey& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == time)
        at->value = value;
    else
        keys.insert(at, VHX_CurveKey{time, value});
}

void VHX_TorqueCurve::moveKey(std::size_t index, float time, float value) {
    if (index >= keys.size()) return;
    // Erase and add again rather than edit in place, so a key moved past its neighbour lands in
    // the right slot. Moved onto another key's time, it overwrites that key and the curve has one
    // key fewer.
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
    addKey(time, value);
}

float VHX_TorqueCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (!std::isfinite(time)) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const VHX_CurveKey& k) { return t < k.time; });
    // The time lies strictly between the first and last key here, so both i and i + 1 exist.
    const std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
    const VHX_CurveKey& a = keys[i];
    const VHX_CurveKey& b = keys[i + 1];
    const float h = b.time - a.time;
    if (h <= 0.0f) return b.value;
    const float t = (time - a.time) / h;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Cubic Hermite blend; h scales the slopes to the 0 to 1 span. For keys (0, 0), (10, 1), (20,
    // 0) at time 5: 0.125 * 10 * 0.1 + 0.5 * 1 = 0.625, the peak's slope being 0.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * h * tangent(keys, i) +
           (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * h * tangent(keys, i + 1);
}
