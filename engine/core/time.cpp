/*
 * Advances the frame clocks and rejects non-finite input before it can spread into the accumulated
 * times.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) fixedDeltaTime_ = seconds;
}

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale)) return;
    timeScale_ = std::clamp(scale, 0.0f, kMaxTimeScale);
}

double Time::beginFrame(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
    ++frameCount_;
    realtime_ += realSeconds;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    // The cap comes before the scale: 0.5 s at scale 2 gives 2/3 s of game time, while realtime_
    // gains the full 0.5.
    const double scaled = std::min(realSeconds, kMaxDeltaTime) * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    return scaled;
}

}  // namespace engine
