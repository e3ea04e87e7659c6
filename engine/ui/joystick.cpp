/*
 * Turns a held pointer's position into a stick output, measured from the centre of the object's
 * canvas rectangle; pointerUp() is the one way a hold ends.
 */
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Joystick::pointerDown(Vec2 canvasPoint) {
    if (held_ || !interactable || !isActiveAndEnabled()) return;
    held_ = true;
    follow(canvasPoint);
}

void Joystick::pointerMove(Vec2 canvasPoint) {
    if (held_) follow(canvasPoint);
}

void Joystick::pointerUp() {
    held_ = false;
    output_ = Vec2(0.0f);
}

void Joystick::follow(Vec2 p) {
    const Rect r = canvasRectOf(gameObject());
    const Vec2 reach(r.width * 0.5f * handleRange, r.height * 0.5f * handleRange);
    // Written as negated comparisons so that a NaN reach is caught along with zero, before the
    // divisions below.
    if (!(reach.x > 0.0f) || !(reach.y > 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
        output_ = Vec2(0.0f);
        return;
    }
    // Canvas y grows downwards; the stick reads up as positive.
    Vec2 pull((p.x - (r.x + r.width * 0.5f)) / reach.x, -(p.y - (r.y + r.height * 0.5f)) / reach.y);
    const float length = glm::length(pull);
    if (length > 1.0f) pull /= length;
    // The output is not rescaled past the dead zone: with deadZone 0.2, a pull of 0.1 reads 0 and
    // one of 0.3 reads 0.3.
    output_ = length < deadZone ? Vec2(0.0f) : pull;
}

void Joystick::update() {
    // Switching `interactable` off during a hold lets go at the next update.
    if (held_ && !interactable) pointerUp();
}

void Joystick::describe(Visitor& v) {
    v.field("handleRange", handleRange);
    v.field("deadZone", deadZone);
    v.field("interactable", interactable);
}

}  // namespace engine
