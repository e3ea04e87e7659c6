/*
 * Keeps the pressed state; presses end through release(), which emits at most one release signal
 * per press.
 */
#include "engine/ui/selectable.h"

namespace engine {

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    if (!on) release();
}

void Selectable::pointerDown() {
    if (pressed_ || !acceptsPointer()) return;
    pressed_ = true;
    onPress_.emit();
}

void Selectable::pointerUp(bool) {
    release();
}

bool Selectable::release() {
    if (!pressed_) return false;
    // Cleared before the listeners run, so a listener that calls release() again finds nothing to
    // end.
    pressed_ = false;
    onRelease_.emit();
    return true;
}

void Selectable::removeListeners(const Object& owner) {
    onPress_.remove(owner);
    onRelease_.remove(owner);
}

void Selectable::update() {
    if (pressed_ && !interactable_) release();
}

}  // namespace engine
