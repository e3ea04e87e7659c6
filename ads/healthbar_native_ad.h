#pragma once
// A radial ring that fills over `time` seconds of game time, from empty at
// creation to full, and then stays full. It stands still while the game is
// paused at time scale 0.

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

class Healthbar_NativeAd final : public engine::Behaviour {
    HR_COMPONENT(Healthbar_NativeAd)

    engine::Ref<engine::Image> circularSilder;
    /// Seconds of game time the ring takes to fill; zero or less fills it at once.
    float time = 1.0f;

    void awake() override;
    void update() override;

    void describe(engine::Visitor& v) override;
};
