#pragma once
// Shows one of several slides at a time and moves on to the next at a fixed
// interval, starting again after the last.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class SlideShow final : public engine::Behaviour {
    HR_COMPONENT(SlideShow)

    /// The slides; the scene normally replaces these five empty entries.
    std::vector<engine::Ref<engine::GameObject>> miniAd =
        std::vector<engine::Ref<engine::GameObject>>(5);
    /// Seconds between slides.
    float changeTime = 8.0f;
    int currentSlide = 0;
    float timeSinceLastSlide = 0.0f;
    /// The panel that holds the slides.
    engine::Ref<engine::GameObject> MiniAdPanel;

    void start() override;
    /// Counts the frame's game time once per pass, so with several passes in a frame the
    /// slides change sooner than changeTime.
    void onGUI() override;
    /// The close control: hides the panel.
    void HideMiniAd();

    void describe(engine::Visitor& v) override;

private:
    void showOnly(int slide);
};
