#pragma once
// Fades the picture on its object: towards clear black (fading out) or opaque white
// (fading in), a little every frame on the real clock, so it goes on while the game
// is paused. The approach never stops by itself; the flag that drives it stays on
// until the next fade call.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/visual/sprite_renderer.h"

class ScreenFader final : public engine::Behaviour {
    HR_COMPONENT(ScreenFader)

    /// Share of the way covered per second of real time; each fade call replaces it.
    float fadeSpeed = 1.5f;
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Ref<engine::Image> FadeImg;
    /// Fading out.
    bool DoFade = false;
    /// Fading in.
    bool UnDoFade = true;

    void awake() override;
    void update() override;

    void FadeToBlack(float setfadespeed);
    void FadeToClear(float setfadespeed);

    void describe(engine::Visitor& v) override;
};
