#pragma once
// Boost pickups and the boost marker.
//
// nos: driving through a pickup shoves the truck along the pickup's facing and starts
// the boost view, shared by all pickups: every pickup's frame step widens the main
// camera towards its Max, so several pickups widen it several times a frame, until one
// finds it at its Max and snaps it back to 60 degrees. A taken pickup stops being drawn
// but keeps its trigger, so driving through it again boosts again.
//
// newone: at the start of a level, shows the first child of the object tagged "booost".

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class nos final : public engine::Behaviour {
    HR_COMPONENT(nos)

    /// Acceleration of the shove per second of time step, m/s² · s.
    static constexpr float kShove = 30000.0f;
    /// How fast the widening's interpolation factor grows, per second of game time.
    static constexpr float kWidenGrowth = 0.1f;
    static constexpr float kNormalFieldOfView = 60.0f;

    int Max = 90;     ///< field of view (degrees) at which the boost view ends
    float t = 0.01f;  ///< the widening's factor; keeps growing while the view runs
    /// The boost view is running; one for all pickups.
    static bool NOS;

    void onTriggerEnter(engine::Collider& other) override;
    void update() override;
    /// Stops drawing the pickup; its trigger stays.
    void NOSDESTROY();

    static void resetForTests() { NOS = false; }
    void describe(engine::Visitor& v) override;

private:
    void widenView();
};

class newone final : public engine::Behaviour {
    HR_COMPONENT(newone)

    engine::Ref<engine::GameObject> Bostshashka;

    void start() override;
    void describe(engine::Visitor& v) override;
};
