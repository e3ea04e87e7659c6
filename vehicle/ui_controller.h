#pragma once
// One touch control of the driving panel: it turns the press of its button (or the
// value of its slider while held) into `input`, 0 to 1. A button's value rises at the
// settings' UIButtonSensitivity per second while held and falls at UIButtonGravity
// once let go, so a tap on the boost button still gives a short, smooth burn.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

class VHX_UIController final : public engine::Behaviour {
    HR_COMPONENT(VHX_UIController)

    /// The widget it reads; both empty: the Button or Slider on its own object.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Slider> slider;
    float input = 0.0f;
    bool pressing = false;

    void describe(engine::Visitor& v) override;
    void awake() override;
    void update() override;
    /// A hidden control reads 0: it must not hold the truck's gas or steering.
    void onDisable() override;

    void OnPress() { pressing = true; }
    void OnRelease() { pressing = false; }

private:
    bool listening_ = false;
};
