#pragma once
// A curve of keys (time, value): the engine's torque factor of one gear over
// wheel speed. Between keys it is a smooth monotone cubic (it never overshoots a
// key, so a peak key stays the peak); before the first and after the last key it
// holds that key's value.

#include <vector>

#include "engine/core/visitor.h"

struct VHX_CurveKey {
    float time = 0.0f;
    float value = 0.0f;

    void describe(engine::Visitor& v) {
        v.field("time", time);
        v.field("value", value);
    }
};

class VHX_TorqueCurve {
public:
    std::vector<VHX_CurveKey> keys;

    void describe(engine::Visitor& v) { v.field("keys", keys); }

    /// Adds a key, keeping the keys in time order; a key at an existing time replaces it.
    void addKey(float time, float value);
    /// Replaces key `index` (its time and value); ignored when there is no such key.
    void moveKey(std::size_t index, float time, float value);
    float evaluate(float time) const;
};
