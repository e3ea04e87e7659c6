#pragma once
// Simple state tweens for widgets: each state eases scale, alpha and offset from one
// pose to another over its duration. The renderer reads currentPose() each frame.
//
// Enabling the animator starts its default state from the beginning, so a panel
// whose animator is off in the scene plays its entrance the moment it is switched on.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

struct AnimatorState {
    std::string name;
    /// Seconds from the "from" pose to the "to" pose; 0 or less jumps to the end.
    float duration = 0.5f;
    Vec3 scaleFrom{1.0f, 1.0f, 1.0f};
    Vec3 scaleTo{1.0f, 1.0f, 1.0f};
    float alphaFrom = 1.0f;
    float alphaTo = 1.0f;
    /// In canvas units, y down.
    Vec2 offsetFrom{0.0f, 0.0f};
    Vec2 offsetTo{0.0f, 0.0f};
    /// Starts over at the end instead of holding the "to" pose.
    bool loop = false;

    void describe(Visitor& v) {
        v.field("name", name);
        v.field("duration", duration);
        v.field("scaleFrom", scaleFrom);
        v.field("scaleTo", scaleTo);
        v.field("alphaFrom", alphaFrom);
        v.field("alphaTo", alphaTo);
        v.field("offsetFrom", offsetFrom);
        v.field("offsetTo", offsetTo);
        v.field("loop", loop);
    }
};

/// How the widget is drawn at this moment, on top of its layout.
struct AnimatorPose {
    Vec3 scale{1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    Vec2 offset{0.0f, 0.0f};
};

class Animator final : public Behaviour {
    HR_COMPONENT(Animator)

    std::vector<AnimatorState> states;
    /// The state enabling starts; empty means the first state.
    std::string defaultState;
    /// Runs on real time, for panels that animate while the game is paused.
    bool unscaledTime = false;

    /// Switches to `state` from its beginning; playing the current state again keeps
    /// its time. An unknown name is logged (once per name) and changes nothing.
    void play(std::string_view state);
    /// The state playing, or "" when none is.
    const std::string& currentState() const { return current_; }
    /// Progress through the current state, 0..1; wraps for looping states.
    float normalizedTime() const;
    AnimatorPose currentPose() const;

    /// Named switches for game code; an unset name reads false.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    void onEnable() override;
    void update() override;
    void describe(Visitor& v) override;

private:
    const AnimatorState* find(std::string_view name) const;
    const AnimatorState* current() const { return find(current_); }

    std::string current_;
    float elapsed_ = 0.0f;
    std::map<std::string, bool, std::less<>> bools_;
    std::vector<std::string> reportedUnknown_;
};

}  // namespace engine
