#pragma once
// Scene wiring: controls show or hide an object through this component on it
// (the mission dialog's start control closes the dialog).

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class ObjectSwitch final : public engine::Behaviour {
    HR_COMPONENT(ObjectSwitch)

    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }

    void describe(engine::Visitor& v) override {
        v.operation("Show", [this] { Show(); });
        v.operation("Hide", [this] { Hide(); });
    }
};
