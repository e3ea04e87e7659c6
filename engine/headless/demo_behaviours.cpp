/*
 * Turns one demo object each frame and counts intervals in a routine on another, logging progress
 * under the object's name.
 */
#include "engine/headless/demo_behaviours.h"

#include <string>

#include "engine/core/component_types.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void DemoSpinner::update() {
    const float step = degreesPerSecond * time().deltaTime();
    transform().rotate({0.0f, step, 0.0f});
    turned_ += step;
    // A long frame can cross several quarters, so each is logged: 70 + 120 = 190 counts two and
    // carries 10 over.
    while (turned_ >= 90.0f) {
        turned_ -= 90.0f;
        ++quarterTurns_;
        Log::info(gameObject().name() + " turned " + std::to_string(quarterTurns_ * 90) +
                  " degrees");
    }
}

void DemoTicker::describe(Visitor& v) {
    v.field("interval", interval);
    v.field("ticks", ticks);
    v.operation("Restart", [this] { Restart(); });
    v.routine("Tick", [this] { return Tick(); });
}

void DemoTicker::Restart() {
    // The running Tick has to end first, or two routines would add to ticks at once.
    stopAllRoutines();
    ticks = 0;
    Log::info(gameObject().name() + " restarted");
    startRoutine("Tick");
}

Routine DemoTicker::Tick() {
    for (;;) {
        co_await waitSeconds(interval);
        ++ticks;
        Log::info(gameObject().name() + " tick " + std::to_string(ticks));
    }
}

void registerDemoComponents() {
    ComponentTypes::add<DemoSpinner>();
    ComponentTypes::add<DemoTicker>();
}

}  // namespace engine
