#pragma once
// A tyre's friction curve: how much grip (a multiple of the tyre's load) it gives
// at a slip. Grip rises smoothly from 0 to the extremum, eases to the asymptote
// and stays there; `stiffness` scales the whole curve (ground surfaces change it).

#include "engine/core/visitor.h"

namespace engine {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;    ///< slip of the greatest grip
    float extremumValue = 1.0f;   ///< greatest grip, a multiple of the load
    float asymptoteSlip = 0.8f;   ///< slip from which grip stays at the asymptote
    float asymptoteValue = 0.5f;  ///< grip of a fully sliding tyre
    float stiffness = 1.0f;       ///< factor on both values, usually 0 (ice) to 1.5

    void describe(Visitor& v) {
        v.field("extremumSlip", extremumSlip);
        v.field("extremumValue", extremumValue);
        v.field("asymptoteSlip", asymptoteSlip);
        v.field("asymptoteValue", asymptoteValue);
        v.field("stiffness", stiffness);
    }

    /// Grip at |slip|, stiffness included; never negative.
    float evaluate(float slip) const;
    /// d evaluate / d |slip| at |slip|, stiffness included (negative past the extremum).
    float slope(float slip) const;
    /// The greatest grip anywhere on the curve, stiffness included.
    float peak() const;
};

}  // namespace engine
