#pragma once
// The clocks behaviours read.
//
// deltaTime = min(real frame time, 1/3 s) x timeScale. Fixed steps are counted
// from scaled time, so a time scale of 0 runs none. Inside a fixed step,
// deltaTime() is the fixed step length and time() the fixed-step clock.

#include <cstdint>

namespace engine {

class Time {
public:
    /// The longest frame the game clock advances by, in seconds, before scaling.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMaxTimeScale = 100.0f;

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    /// Seconds per fixed step; values at or below zero are ignored.
    void setFixedDeltaTime(float seconds);

    float timeScale() const { return timeScale_; }
    /// Clamped to [0, kMaxTimeScale]; takes effect from the next frame.
    void setTimeScale(float scale);

    /// Game time at the start of this frame (or of this fixed step).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double fixedTime() const { return fixedTime_; }
    /// Unscaled, uncapped time since the runtime started.
    double realtimeSinceStartup() const { return realtime_; }
    double unscaledTime() const { return realtime_; }
    /// Frames begun so far; the first frame is 1.
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class Runtime;
    /// Starts a frame that took `realSeconds`; returns the scaled game-time step.
    double beginFrame(double realSeconds);
    void beginFixedStep() { inFixedStep_ = true; }
    void endFixedStep() {
        fixedTime_ += fixedDeltaTime_;
        inFixedStep_ = false;
    }

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double realtime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
