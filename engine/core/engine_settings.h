#pragma once
// Engine values the game sets and the platform layer reads.

#include <algorithm>
#include <cmath>

namespace engine {

enum class ScreenSleep { SystemSetting, NeverSleep };

class EngineSettings {
public:
    /// Master volume, 0 (silent) to 1; out-of-range values are clamped.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float v) {
        if (std::isfinite(v)) masterVolume_ = std::clamp(v, 0.0f, 1.0f);
    }

    /// Frames per second the platform aims for; -1 means the platform's default.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    ScreenSleep screenSleep() const { return screenSleep_; }
    void setScreenSleep(ScreenSleep s) { screenSleep_ = s; }

    /// Rendering quality level the settings menu picks (0 = lowest).
    int qualityLevel() const { return qualityLevel_; }
    void setQualityLevel(int level) { qualityLevel_ = std::max(level, 0); }

    /// The size of the screen (the window) the UI is shown on, in points; the
    /// platform writes it, UI layout reads it. Headless runs keep the reference
    /// canvas's size. Sizes without area are ignored.
    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }
    void setScreenSize(float width, float height) {
        if (!(width > 0.0f && height > 0.0f)) return;
        screenWidth_ = width;
        screenHeight_ = height;
    }

private:
    float masterVolume_ = 1.0f;
    int targetFrameRate_ = -1;
    ScreenSleep screenSleep_ = ScreenSleep::SystemSetting;
    int qualityLevel_ = 0;
    float screenWidth_ = 1280.0f;
    float screenHeight_ = 720.0f;
};

}  // namespace engine
