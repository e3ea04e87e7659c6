/*
 * Turns a pointer's movement round the wheel's centre into a clamped angle. A press records a
 * starting angle, each move adds the change since the last usable one, and update() brings the
 * wheel back once nothing holds it.
 */
#include "engine/ui/steering_wheel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Closer to the centre than this the angle of a point jumps about: it is not used.
constexpr float kCentreDeadRadius = 1.0f;
}  // namespace

float SteeringWheel::output() const {
    if (!(maximumAngle > 0.0f)) return 0.0f;
    return clampf(angle_ / maximumAngle, -1.0f, 1.0f);
}

bool SteeringWheel::pointerAngle(Vec2 p, float& degrees) const {
    const Rect r = canvasRectOf(gameObject());
    const Vec2 d(p.x - (r.x + r.width * 0.5f), p.y - (r.y + r.height * 0.5f));
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || glm::length(d) < kCentreDeadRadius)
        return false;
    degrees = std::atan2(d.y, d.x) * kRadToDeg;
    return true;
}

void SteeringWheel::pointerDown(Vec2 canvasPoint) {
    if (held_ || !interactable || !isActiveAndEnabled()) return;
    held_ = true;
    // A press too near the centre still holds the wheel; the first usable move then only sets the
    // starting angle, so the wheel does not jump.
    tracking_ = pointerAngle(canvasPoint, lastPointerAngle_);
}

void SteeringWheel::pointerMove(Vec2 canvasPoint) {
    if (!held_) return;
    float now = 0.0f;
    if (!pointerAngle(canvasPoint, now)) return;
    if (tracking_) {
        const float lock = std::max(maximumAngle, 0.0f);
        // The excess past the lock is dropped: at 170 with a lock of 180, a sweep of 30 stops at
        // 180, and sweeping back 10 gives 170 at once.
        angle_ = clampf(angle_ + deltaAngle(lastPointerAngle_, now), -lock, lock);
    }
    lastPointerAngle_ = now;
    tracking_ = true;
}

void SteeringWheel::pointerUp() {
    held_ = false;
    tracking_ = false;
}

void SteeringWheel::update() {
    // interactable is a plain field without a setter, so switching it off during a hold is noticed
    // here.
    if (held_ && !interactable) pointerUp();
    if (held_) return;
    angle_ = moveTowards(angle_, 0.0f, std::max(returnSpeed, 0.0f) * time().deltaTime());
}

void SteeringWheel::onDisable() {
    pointerUp();
    angle_ = 0.0f;
}

void SteeringWheel::describe(Visitor& v) {
    v.field("maximumAngle", maximumAngle);
    v.field("returnSpeed", returnSpeed);
    v.field("interactable", interactable);
}

}  // namespace engine
