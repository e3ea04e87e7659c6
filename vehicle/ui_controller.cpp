/*
 * Turns one on-screen widget into an input from 0 to 1. The widget's press and release listeners,
 * added in awake, only flip `pressing`; update then ramps a button's input or copies a slider's
 * value each frame. Disabling the control clears both.
 */
#include "vehicle/ui_controller.h"

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "vehicle/vehicle_assets.h"

void VHX_UIController::describe(engine::Visitor& v) {
    v.field("button", button);
    v.field("slider", slider);
    v.field("input", input);
    v.field("pressing", pressing);
}

void VHX_UIController::awake() {
    if (!button && !slider) {
        button = gameObject().getComponent<engine::Button>();
        if (!button) slider = gameObject().getComponent<engine::Slider>();
    }
    // Guards against a second awake adding the listeners twice.
    if (listening_) return;
    // The button wins when both widgets are set, here and in update.
    engine::Selectable* widget = button ? static_cast<engine::Selectable*>(button.get())
                                        : static_cast<engine::Selectable*>(slider.get());
    if (!widget) return;
    widget->addPressListener(*this, [this] { OnPress(); });
    widget->addReleaseListener(*this, [this] { OnRelease(); });
    listening_ = true;
}

void VHX_UIController::update() {
    engine::Button* b = button.get();
    engine::Slider* s = slider.get();
    if ((b && !b->interactable()) || (s && !s->interactable())) {
        // A greyed-out pedal reads nothing at once, not after its fall time.
        pressing = false;
        input = 0.0f;
        if (s) s->setValue(0.0f);
        return;
    }
    const float dt = time().deltaTime();
    if (b) {
        const VHX_Settings& settings = VehicleAssets::settingsOf(runtime());
        // At the default rates a held button reaches 1 in a third of a second and falls back to 0
        // in a fifth. The clamp below stops the sum at either end.
        input += pressing ? dt * settings.UIButtonSensitivity : -dt * settings.UIButtonGravity;
    } else if (s) {
        if (pressing) {
            input = s->value();
        } else {
            input = 0.0f;
            // A released slider springs back to zero, so the handle shows what the truck gets.
            s->setValue(0.0f);
        }
    }
    input = engine::clamp01(input);
}

void VHX_UIController::onDisable() {
    // Left true, it would make the input climb again once the control is shown.
    pressing = false;
    input = 0.0f;
}
