/*
 * Turns objects a little each frame by speed times frame time, so the rate does not depend on the
 * frame rate.
 */
#include "flow/plane_finz_rot.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace {

constexpr std::size_t kTurnedFins = 4;

}  // namespace

void PlaneFinzRot::update() {
    // A speed of 90 over a 0.02 s frame gives 1.8 degrees.
    const float degrees = speed * runtime().time().deltaTime();
    for (std::size_t i = 0; i < std::min(Finzz.size(), kTurnedFins); ++i)
        if (Finzz[i]) Finzz[i]->transform().rotate(engine::Vec3(0.0f, 0.0f, degrees));
}

void PlaneFinzRot::describe(engine::Visitor& v) {
    v.field("Finzz", Finzz);
    v.field("speed", speed);
}

void Hardleroot::update() {
    transform().rotate(engine::Vec3(speed * runtime().time().deltaTime(), 0.0f, 0.0f));
}

void Hardleroot::describe(engine::Visitor& v) {
    v.field("speed", speed);
}
