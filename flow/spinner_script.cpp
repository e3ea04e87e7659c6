/*
 * Adds each frame's share of the fill time to a ring, for example 0.02 s / 2 s = 0.01, and empties
 * it on reaching 1; any excess is dropped.
 */
#include "flow/spinner_script.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

void SpinnerScript::start() {
    runtime().time().setTimeScale(1.0f);
    if (circularSilder) circularSilder->setFillAmount(0.0f);
    if (!(time > 0.0f))
        engine::Log::warning("SpinnerScript on " + gameObject().path() +
                             ": the fill time must be above 0; the ring stays empty");
}

void SpinnerScript::update() {
    // The negated test also turns away a NaN time, which time <= 0 would let through.
    if (!circularSilder || !(time > 0.0f)) return;
    engine::Image& ring = *circularSilder;
    ring.setFillAmount(ring.fillAmount() + runtime().time().deltaTime() / time);
    if (ring.fillAmount() >= 1.0f) ring.setFillAmount(0.0f);
}

void SpinnerScript::describe(engine::Visitor& v) {
    v.field("circularSilder", circularSilder);
    v.field("time", time);
}
