#pragma once
// An on-screen steering wheel: a pointer that goes down on it turns it by dragging
// round its centre, up to `maximumAngle` either way; let go, it springs back to
// straight at `returnSpeed`. Its output is the angle as a share of the lock, -1 (full
// left) to 1 (full right).
//
// Canvas y grows downwards, so a clockwise drag on screen (turning right) is a growing
// angle.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class SteeringWheel final : public Behaviour {
    HR_COMPONENT(SteeringWheel)

    float maximumAngle = 180.0f;  ///< degrees of turn either way at full lock
    float returnSpeed = 400.0f;   ///< degrees per second back to straight once let go
    bool interactable = true;

    /// -1 to 1; 0 when the lock is 0.
    float output() const;
    float angle() const { return angle_; }
    bool isHeld() const { return held_; }

    /// A pointer went down on the wheel at a canvas point; ignored when not interactable
    /// or hidden.
    void pointerDown(Vec2 canvasPoint);
    /// The held pointer moved; the wheel turns by the angle it swept round the centre.
    void pointerMove(Vec2 canvasPoint);
    void pointerUp();

    void update() override;
    /// Hidden or disabled, it lets go and stands straight.
    void onDisable() override;
    void describe(Visitor& v) override;

private:
    /// Degrees of the point round the wheel's centre; false at the centre itself.
    bool pointerAngle(Vec2 canvasPoint, float& degrees) const;

    float angle_ = 0.0f;
    float lastPointerAngle_ = 0.0f;
    bool held_ = false;
    bool tracking_ = false;  // the held pointer has a usable angle to measure from
};

}  // namespace engine
