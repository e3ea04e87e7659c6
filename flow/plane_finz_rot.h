#pragma once
// Spin scene objects at a constant angular speed: PlaneFinzRot turns up to four
// objects about their own forward axis, Hardleroot turns its own object about its
// own sideways axis.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class PlaneFinzRot final : public engine::Behaviour {
    HR_COMPONENT(PlaneFinzRot)

    /// The first four entries turn; empty entries are skipped.
    std::vector<engine::Ref<engine::GameObject>> Finzz =
        std::vector<engine::Ref<engine::GameObject>>(4);
    /// Degrees per second.
    float speed = 0.0f;

    void update() override;
    void describe(engine::Visitor& v) override;
};

class Hardleroot final : public engine::Behaviour {
    HR_COMPONENT(Hardleroot)

    /// Degrees per second.
    float speed = 0.0f;

    void update() override;
    void describe(engine::Visitor& v) override;
};
