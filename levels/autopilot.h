#pragma once
// A driver that plays a level by itself: it follows the level's route with the same
// inputs a player's controls write (gas, brake, steering, handbrake, boost), so a
// person can watch a level being driven and CI can prove every level can be won.
// Switched on in a script with `autopilot on`, or by --autopilot in the window.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class VHX_CarControllerV3;

namespace levels {

class RouteFollower;

class Autopilot final : public engine::Behaviour {
    HR_COMPONENT(Autopilot)

public:
    Autopilot();
    ~Autopilot() override;

    /// The truck to drive; empty: the shown truck tagged "Player".
    engine::Ref<VHX_CarControllerV3> car;
    /// The level to follow; -1: the saved "level_number".
    int level = -1;

    // What it did, for scripts and the report line.
    float progressMetres = 0.0f;
    float routeMetres = 0.0f;
    float topSpeedKmh = 0.0f;
    int hazardsPassed = 0;
    bool arrived = false;

    void describe(engine::Visitor& v) override;
    void fixedUpdate() override;
    void onDisable() override;

private:
    bool takeTheWheel();
    void report();

    std::unique_ptr<RouteFollower> follower_;
    engine::Ref<VHX_CarControllerV3> driving_;
    float startTime_ = 0.0f;
};

}  // namespace levels
