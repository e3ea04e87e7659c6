#pragma once
// Extra tyre grip for the truck's driving zones. While a wheel touches the ground, or
// the truck has been airborne for less than kAirGraceSeconds, it pushes against the
// sideways slide and presses the truck down in proportion to its forward speed; after
// that it pulls the truck down with twice its weight, so jumps end quickly.
//
// It sits on the truck's root beside the vehicle controller and the Rigidbody; the
// controller switches it on in zones tagged "DownForce" and off in zones tagged
// "UpForce". While off it keeps its last air time and wheel count.

#include "engine/core/behaviour.h"

namespace engine {
class Rigidbody;
}

class HandleTyreGrip final : public engine::Behaviour {
    HR_COMPONENT(HandleTyreGrip)

    static constexpr float kAirGraceSeconds = 0.3f;
    /// The grip force per unit of tireGrip, N per (m/s) per second of step.
    static constexpr float kGripFactor = -140.0f;
    /// The pull once airborne, in multiples of the truck's weight.
    static constexpr float kAirborneWeights = 2.0f;

    float airTime = 0.0f;  ///< game time since a wheel last touched the ground
    int tiresOnGround = 0;
    float xVel = 0.0f;  ///< sideways speed in the truck's own axes, m/s
    float zVel = 0.0f;  ///< forward speed in the truck's own axes, m/s
    float tireGrip = 1000.0f;
    float downforce = 55000.0f;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void describe(engine::Visitor& v) override;

private:
    void readVelocity(const engine::Rigidbody& body);
};
