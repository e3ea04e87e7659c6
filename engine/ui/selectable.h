#pragma once
// What Button and Slider share: the interactable switch, the pressed state and the
// press / release listeners.
//
// A widget never stays pressed once it can no longer be pressed: hiding its object,
// disabling it or making it non-interactable releases it (and tells the release
// listeners), so a held gas pedal cannot outlive the panel it was on.

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_signal.h"

namespace engine {

class Selectable : public Behaviour {
public:
    bool interactable() const { return interactable_; }
    /// Turning it off releases a press in progress.
    void setInteractable(bool on);
    bool isPressed() const { return pressed_; }
    /// Whether a press would take now: interactable, enabled and shown.
    bool acceptsPointer() const { return interactable_ && isActiveAndEnabled(); }

    /// A pointer went down on the widget; ignored when it does not accept pointers or
    /// is already pressed.
    void pointerDown();
    /// The pointer went up, over the widget when `inside`. Only a Button cares where.
    virtual void pointerUp(bool inside = true);

    void addPressListener(std::function<void()> listener) { onPress_.add(std::move(listener)); }
    void addReleaseListener(std::function<void()> listener) { onRelease_.add(std::move(listener)); }
    /// Listeners that end with `owner`: dropped, never called, once it is destroyed.
    void addPressListener(const Object& owner, std::function<void()> listener) {
        onPress_.add(owner, std::move(listener));
    }
    void addReleaseListener(const Object& owner, std::function<void()> listener) {
        onRelease_.add(owner, std::move(listener));
    }
    /// Drops every listener `owner` added to this widget.
    virtual void removeListeners(const Object& owner);

    void onDisable() override { release(); }
    /// Catches `interactable` written straight into the field (scene tools, the runner).
    void update() override;

    void describe(Visitor& v) override { v.field("interactable", interactable_); }

protected:
    /// Ends a press; returns whether there was one.
    bool release();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    UiSignal<> onPress_;
    UiSignal<> onRelease_;
};

}  // namespace engine
