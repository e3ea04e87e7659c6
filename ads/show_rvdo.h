#pragma once
// The rewarded-video button: shows the video straight through the SDK and
// asks for the next one at once. Nothing listens for the video's events and
// the player is granted nothing: what they see is the video alone.

#include "engine/core/behaviour.h"

class SHow_Rvdo final : public engine::Behaviour {
    HR_COMPONENT(SHow_Rvdo)

    /// Bound to the button.
    void Show_video();

    void describe(engine::Visitor& v) override;
};
