#pragma once
// A radial loading ring that fills in `time` seconds of game time and starts
// again empty.

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

class SpinnerScript final : public engine::Behaviour {
    HR_COMPONENT(SpinnerScript)

    /// The ring; its fill amount runs from 0 to 1.
    engine::Ref<engine::Image> circularSilder;
    /// Seconds of game time for one fill; above 0.
    float time = 1.0f;

    /// Puts the time scale back to 1, so the ring turns after a slowed or paused game.
    void start() override;
    void update() override;

    void describe(engine::Visitor& v) override;
};
