#pragma once
// A named clip on a widget; the one the game uses is a steady scale pulse that draws
// the eye to a button ("tap to continue").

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

class Animation final : public Behaviour {
    HR_COMPONENT(Animation)

    std::string clip;
    /// Starts the pulse from its beginning each time the component is enabled.
    bool playAutomatically = true;
    ScalePulse pulse;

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
    bool playing_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace engine
