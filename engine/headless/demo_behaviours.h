#pragma once
// Two small behaviours for the engine's demo scene: something that turns and
// something that counts, so a headless run shows frames, fixed steps,
// routines and UI calls at work without any game content.

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace engine {

/// Turns its object about the vertical axis and logs each quarter turn.
class DemoSpinner : public Behaviour {
    HR_COMPONENT(DemoSpinner)

    float degreesPerSecond = 90.0f;

    void update() override;
    void describe(Visitor& v) override { v.field("degreesPerSecond", degreesPerSecond); }

private:
    float turned_ = 0.0f;
    int quarterTurns_ = 0;
};

/// Counts seconds of game time in a routine; a UI control can restart the count.
class DemoTicker : public Behaviour {
    HR_COMPONENT(DemoTicker)

    float interval = 1.0f;
    int ticks = 0;

    void start() override { startRoutine("Tick"); }
    void Restart();
    void describe(Visitor& v) override;

private:
    Routine Tick();
};

void registerDemoComponents();

}  // namespace engine
