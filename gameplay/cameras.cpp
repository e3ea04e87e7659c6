/*
 * Turns a camera about a centre taken once at start, and separately searches for the tagged truck
 * until it has one.
 */
#include "gameplay/cameras.h"

#include "common/tags.h"
#include "engine/core/runtime.h"

void camorbit::describe(engine::Visitor& v) {
    v.field("target", target);
    v.field("speedMod", speedMod);
    v.field("point", point);
}

void camorbit::start() {
    if (const engine::GameObject* t = target.get()) point = t->transform().position();
    transform().lookAt(point);
}

void camorbit::update() {
    // With speedMod at 0.9 this is 18 degrees per second, a full circle in 20 seconds.
    transform().rotateAround(point, engine::Vec3(0, 1, 0),
                             time().deltaTime() * kDegreesPerSecond * speedMod);
}

void SmoothFollow1::describe(engine::Visitor& v) {
    v.field("target", target);
}

void SmoothFollow1::lateUpdate() {
    if (target) return;
    if (engine::GameObject* truck = runtime().findWithTag(Tags::kPlayer))
        target = &truck->transform();
}
