#pragma once
// A named clip: on a widget, a steady scale pulse that draws the eye to a button ("tap
// to continue"); on a scene object, a slide to and fro. Disabling the component stops
// the clip where it is.

#include <string>

#include "engine/core/behaviour.h"

namespace engine {

struct ScalePulse {
    /// Seconds per full swell and shrink.
    float period = 1.0f;
    /// How far the scale swings either side of 1 (0.1 = from 0.9 to 1.1).
    float scaleAmplitude = 0.1f;

    void describe(Visitor& v) {
        v.field("period", period);
        v.field("scaleAmplitude", scaleAmplitude);
    }
};

/// A back-and-forth slide of a scene object along `travel` (local units) from where it
/// stood when the clip began: moving spike strips and barriers. Zero travel: no slide.
struct SlideClip {
    Vec3 travel{0.0f};
    /// Seconds per full swing out and back.
    float period = 2.0f;

    void describe(Visitor& v) {
        v.field("travel", travel);
        v.field("period", period);
    }
};

class Animation final : public Behaviour {
    HR_COMPONENT(Animation)

    std::string clip;
    /// Starts the pulse from its beginning each time the component is enabled.
    bool playAutomatically = true;
    ScalePulse pulse;
    SlideClip slide;

    void play() { playing_ = true; }
    void stop();
    /// Playing, and on an enabled component of a shown object.
    bool isPlaying() const { return playing_ && isActiveAndEnabled(); }
    /// The uniform scale to draw the widget at now; 1 when not playing.
    Vec3 currentScale() const;

    void onEnable() override;
    void update() override;
    void describe(Visitor& v) override;

private:
    void applySlide();

    bool playing_ = false;
    float elapsed_ = 0.0f;
    float slideElapsed_ = 0.0f;
    bool slideStarted_ = false;
    Vec3 slideHome_{0.0f};
};

}  // namespace engine
