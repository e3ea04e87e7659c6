/*
 * Turns pointer events, told apart by id, into calls on UI components. A press first looks for a
 * steering wheel or joystick to drag, recorded in dragged_; failing that, hitTest() picks a
 * Selectable, recorded in held_. Later moves and the release go to whatever that id took, wherever
 * the pointer has got to. Both maps hold Refs that are checked for null at each use, since a
 * target may disappear between events.
 */
#include "engine/ui/pointer_router.h"

#include "engine/core/runtime.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/steering_wheel.h"

namespace engine {

namespace {

/// Whether an animator of the object or of an ancestor has faded it out completely:
/// what cannot be seen takes no presses (a closed panel, buttons still delayed).
bool fadedOut(const GameObject& object) {
    // Starts at the object itself and climbs to the root; a disabled animator is passed over,
    // whatever its pose.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* animator = t->gameObject().getComponent<Animator>();
        if (animator && animator->isActiveAndEnabled() && animator->currentPose().alpha <= 0.0f)
            return true;
    }
    return false;
}

}  // namespace

// Returns the frontmost Selectable that accepts the pointer and contains the point. Objects that
// don't qualify are skipped, so a press can reach what lies behind them.
Selectable* PointerRouter::hitTest(Vec2 canvasPoint) const {
    const Scene* scene = runtime_.scenes().activeScene();
    if (!scene) return nullptr;
    const std::vector<GameObject*> order = uiDrawOrder(*scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto* rt = (*it)->getComponent<RectTransform>();
        if (!rt || fadedOut(**it)) continue;
        for (Selectable* widget : (*it)->getComponents<Selectable>()) {
            if (widget->acceptsPointer() && rt->contains(canvasPoint)) return widget;
        }
    }
    return nullptr;
}

// Searches from the front like hitTest(). Null means either that nothing here can be dragged or
// that a Selectable comes first; in both cases pointerDown() goes on to hitTest().
Behaviour* PointerRouter::dragTarget(Vec2 canvasPoint) const {
    const Scene* scene = runtime_.scenes().activeScene();
    if (!scene) return nullptr;
    const std::vector<GameObject*> order = uiDrawOrder(*scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto* rt = (*it)->getComponent<RectTransform>();
        if (!rt || !rt->contains(canvasPoint)) continue;
        for (Selectable* widget : (*it)->getComponents<Selectable>()) {
            if (widget->acceptsPointer()) return nullptr;  // a control drawn above it
        }
        if (auto* wheel = (*it)->getComponent<SteeringWheel>();
            wheel && wheel->interactable && wheel->isActiveAndEnabled())
            return wheel;
        if (auto* stick = (*it)->getComponent<Joystick>(); stick && stick->isActiveAndEnabled())
            return stick;
    }
    return nullptr;
}

// Neither flag set means a move. Releases ignore canvasPoint, which is why releaseAll() can pass a
// zero point.
void PointerRouter::drag(Behaviour& target, Vec2 canvasPoint, bool down, bool up) {
    if (auto* wheel = dynamic_cast<SteeringWheel*>(&target)) {
        if (down)
            wheel->pointerDown(canvasPoint);
        else if (up)
            wheel->pointerUp();
        else
            wheel->pointerMove(canvasPoint);
    } else if (auto* stick = dynamic_cast<Joystick*>(&target)) {
        if (down)
            stick->pointerDown(canvasPoint);
        else if (up)
            stick->pointerUp();
        else
            stick->pointerMove(canvasPoint);
    }
}

Selectable* PointerRouter::held(int pointerId) const {
    const auto it = held_.find(pointerId);
    return it == held_.end() ? nullptr : it->second.get();
}

// A live press stays in held_; only a stale entry is erased here. Callers that end the press must
// erase it themselves.
Selectable* PointerRouter::take(int pointerId) {
    const auto it = held_.find(pointerId);
    if (it == held_.end()) return nullptr;
    Selectable* widget = it->second.get();
    // Gone, or released from elsewhere (hidden, disabled, made non-interactable).
    if (!widget || !widget->isPressed()) {
        held_.erase(it);
        return nullptr;
    }
    return widget;
}

void PointerRouter::pointerDown(int pointerId, Vec2 canvasPoint) {
    // A second down without an up means the up was lost: let go first, without a click.
    if (Selectable* stale = take(pointerId)) stale->pointerUp(false);
    // Needed because take() leaves a live entry in place; after a stale one this does nothing.
    held_.erase(pointerId);
    if (const auto d = dragged_.find(pointerId); d != dragged_.end()) {
        if (Behaviour* stale = d->second.get()) drag(*stale, canvasPoint, false, true);
        dragged_.erase(d);
    }
    if (Behaviour* target = dragTarget(canvasPoint)) {
        drag(*target, canvasPoint, true, false);
        dragged_[pointerId] = Ref<Behaviour>(target);
        return;
    }

    Selectable* widget = hitTest(canvasPoint);
    // A widget already pressed stays with whatever pressed it. This pointer gets no entry, so its
    // release cannot end that press.
    if (!widget || widget->isPressed()) return;
    widget->pointerDown();
    if (!widget->isPressed()) return;
    held_[pointerId] = Ref<Selectable>(widget);
    if (auto* slider = dynamic_cast<Slider*>(widget)) slider->setValueFromCanvasPoint(canvasPoint);
}

void PointerRouter::pointerMove(int pointerId, Vec2 canvasPoint) {
    if (const auto d = dragged_.find(pointerId); d != dragged_.end()) {
        if (Behaviour* target = d->second.get()) drag(*target, canvasPoint, false, false);
        // Returns even when the target is gone, so the id stays a drag until its release and never
        // moves a slider.
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(take(pointerId)))
        slider->setValueFromCanvasPoint(canvasPoint);
}

void PointerRouter::pointerUp(int pointerId, Vec2 canvasPoint) {
    if (const auto d = dragged_.find(pointerId); d != dragged_.end()) {
        if (Behaviour* target = d->second.get()) drag(*target, canvasPoint, false, true);
        dragged_.erase(d);
        return;
    }
    Selectable* widget = take(pointerId);
    // Erased before pointerUp() runs, because a click can call game code that may come back into
    // this router, and the press must no longer be listed then.
    held_.erase(pointerId);
    if (!widget) return;
    if (auto* slider = dynamic_cast<Slider*>(widget)) slider->setValueFromCanvasPoint(canvasPoint);
    // Hit testing again at the release means a Button clicks only if it is still the frontmost
    // widget under the pointer; sliding off it first cancels the click.
    widget->pointerUp(hitTest(canvasPoint) == widget);
}

void PointerRouter::releaseAll() {
    // Walks a local copy so that calls made during a release can change the member map without
    // breaking the loop. A moved-from map has no guaranteed contents, hence the clear().
    const std::map<int, Ref<Behaviour>> dragging = std::move(dragged_);
    dragged_.clear();
    for (const auto& [id, ref] : dragging) {
        if (Behaviour* target = ref.get()) drag(*target, Vec2(0.0f), false, true);
    }
    const std::map<int, Ref<Selectable>> holding = std::move(held_);
    held_.clear();
    for (const auto& [id, ref] : holding) {
        // Passing false releases the widget without a click. The press is checked again because an
        // earlier release in this loop may have ended it.
        if (Selectable* widget = ref.get(); widget && widget->isPressed()) widget->pointerUp(false);
    }
}

}  // namespace engine
