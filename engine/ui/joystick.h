#pragma once
// An on-screen joystick: a pointer that goes down on it pulls its handle away from the
// centre, at most `handleRange` of the half-size; the outputs are that pull, -1 to 1
// each way (right and up positive), within the unit circle. Let go, it is centred at
// once.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Joystick final : public Behaviour {
    HR_COMPONENT(Joystick)

    float handleRange = 1.0f;  ///< share of the half-size the handle may travel
    float deadZone = 0.0f;     ///< pulls shorter than this share read 0
    bool interactable = true;

    float horizontal() const { return output_.x; }
    float vertical() const { return output_.y; }
    bool isHeld() const { return held_; }

    void pointerDown(Vec2 canvasPoint);
    void pointerMove(Vec2 canvasPoint);
    void pointerUp();

    void update() override;
    void onDisable() override { pointerUp(); }
    void describe(Visitor& v) override;

private:
    void follow(Vec2 canvasPoint);

    Vec2 output_{0.0f};
    bool held_ = false;
};

}  // namespace engine
