#pragma once
// Two small camera behaviours.
//
// camorbit circles the place where its target stood at the first frame, at a steady
// speed about the world vertical, looking at it (the garage's view of the trucks).
//
// SmoothFollow1 sits on the gameplay camera beside the follow camera; the stunt
// sequence switches it on and off. Its only work is to find the player's truck as its
// target while it has none; the stunt sequence moves the camera itself.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class camorbit final : public engine::Behaviour {
    HR_COMPONENT(camorbit)

    /// Degrees per second of game time at a speedMod of 1.
    static constexpr float kDegreesPerSecond = 20.0f;

    engine::Ref<engine::GameObject> target;
    float speedMod = 0.9f;
    engine::Vec3 point{0.0f};  ///< the orbit centre, fixed at the first frame

    void start() override;
    void update() override;
    void describe(engine::Visitor& v) override;
};

class SmoothFollow1 final : public engine::Behaviour {
    HR_COMPONENT(SmoothFollow1)

    /// The placement of the truck to follow; empty until one is found.
    engine::Ref<engine::Transform> target;

    void lateUpdate() override;
    void describe(engine::Visitor& v) override;
};
