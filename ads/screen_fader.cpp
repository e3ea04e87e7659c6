/*
 * Eases the colour of the object's sprite renderer or image towards a target. The fade calls
 * change no colour themselves: they set the speed and leave exactly one of two flags on, and each
 * frame step then covers a share of what remains.
 */
#include "ads/screen_fader.h"

#include "engine/core/math.h"
#include "engine/core/time.h"

namespace {

const engine::Vec4 kFadedOut{0.0f, 0.0f, 0.0f, 0.0f};
const engine::Vec4 kFadedIn{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void ScreenFader::awake() {
    if (auto* image = gameObject().getComponent<engine::Image>())
        FadeImg = image;
    else
        sr = gameObject().getComponent<engine::SpriteRenderer>();
    // A new object starts by fading in, from whatever colour it has, before any fade call.
    DoFade = false;
    UnDoFade = true;
}

void ScreenFader::FadeToBlack(float setfadespeed) {
    fadeSpeed = setfadespeed;
    DoFade = true;
    UnDoFade = false;
}

void ScreenFader::FadeToClear(float setfadespeed) {
    fadeSpeed = setfadespeed;
    DoFade = false;
    UnDoFade = true;
}

void ScreenFader::update() {
    if (!DoFade && !UnDoFade) return;
    // The sprite renderer on the object wins over the image taken at creation.
    engine::Vec4* color = nullptr;
    if (auto* renderer = gameObject().getComponent<engine::SpriteRenderer>())
        color = &renderer->color;
    else if (FadeImg)
        color = &FadeImg->color;
    if (!color) return;
    // At speed 1.5 a 0.02 s frame covers 0.03 of the remaining distance; a 1 s frame would give
    // 1.5, and the clamp makes it land on the target instead of overshooting.
    const float t = engine::clamp01(fadeSpeed * time().unscaledDeltaTime());
    if (DoFade) *color = glm::mix(*color, kFadedOut, t);
    if (UnDoFade) *color = glm::mix(*color, kFadedIn, t);
}

void ScreenFader::describe(engine::Visitor& v) {
    v.field("fadeSpeed", fadeSpeed);
    v.field("sr", sr);
    v.field("FadeImg", FadeImg);
    v.field("DoFade", DoFade);
    v.field("UnDoFade", UnDoFade);
    v.operation("FadeToBlack", [this](float s) { FadeToBlack(s); });
    v.operation("FadeToClear", [this](float s) { FadeToClear(s); });
}
