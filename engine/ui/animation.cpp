/*
 * Runs two sine motions on separate clocks while playing: a scale pulse, worked out only when
 * currentScale() is asked, and a slide that update() writes into the transform. Restarting the
 * pulse therefore leaves the slide's phase alone.
 */
#include "engine/ui/animation.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

void Animation::stop() {
    playing_ = false;
    elapsed_ = 0.0f;
}

Vec3 Animation::currentScale() const {
    if (!isPlaying() || !(pulse.period > 0.0f)) return Vec3(1.0f);
    // With period 1 and scaleAmplitude 0.1, elapsed_ 0.25 gives a sine of 1 and a scale of 1.1.
    return Vec3(1.0f + pulse.scaleAmplitude * std::sin(2.0f * kPi * elapsed_ / pulse.period));
}

void Animation::onEnable() {
    if (!playAutomatically) return;
    playing_ = true;
    elapsed_ = 0.0f;
}

void Animation::update() {
    if (!playing_) return;
    elapsed_ += time().deltaTime();
    if (pulse.period > 0.0f) elapsed_ = std::fmod(elapsed_, pulse.period);
    applySlide();
}

void Animation::applySlide() {
    if (slide.travel == Vec3(0.0f) || !(slide.period > 0.0f)) return;
    // Captured once, so a slide stopped halfway and played again still swings about its first
    // position.
    if (!slideStarted_) {
        slideHome_ = transform().localPosition();
        slideStarted_ = true;
    }
    slideElapsed_ = std::fmod(slideElapsed_ + time().deltaTime(), slide.period);
    const float swing = std::sin(2.0f * kPi * slideElapsed_ / slide.period);
    transform().setLocalPosition(slideHome_ + slide.travel * swing);
}

void Animation::describe(Visitor& v) {
    v.field("clip", clip);
    v.field("playAutomatically", playAutomatically);
    v.field("pulse", pulse);
    v.field("slide", slide);
    v.operation("play", [this] { play(); });
    v.operation("stop", [this] { stop(); });
}

}  // namespace engine
