/*
 * Plays one named state at a time and blends its "from" and "to" values linearly. The current
 * state is kept as a name and looked up in `states` at each use, so a name that no longer matches
 * reads as nothing playing. update() advances the clock, normalizedTime() turns it into a
 * fraction, and currentPose() applies that fraction.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

const AnimatorState* Animator::find(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const AnimatorState& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void Animator::play(std::string_view state) {
    if (!find(state)) {
        if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), state) ==
            reportedUnknown_.end()) {
            reportedUnknown_.emplace_back(state);
            Log::error("Animator on '" + gameObject().path() + "' has no state '" +
                       std::string(state) + "'");
        }
        return;
    }
    if (state == current_) return;
    current_ = std::string(state);
    elapsed_ = 0.0f;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = current();
    if (!s) return 0.0f;
    // Tested before the divisions below, and ahead of `loop`, so a looping state without a
    // positive duration also holds its "to" pose.
    if (!(s->duration > 0.0f)) return 1.0f;
    if (s->loop) return std::fmod(elapsed_, s->duration) / s->duration;
    return std::min(elapsed_ / s->duration, 1.0f);
}

AnimatorPose Animator::currentPose() const {
    const AnimatorState* s = current();
    if (!s) return {};
    const float t = normalizedTime();
    AnimatorPose pose;
    pose.scale = s->scaleFrom + (s->scaleTo - s->scaleFrom) * t;
    pose.alpha = s->alphaFrom + (s->alphaTo - s->alphaFrom) * t;
    pose.offset = s->offsetFrom + (s->offsetTo - s->offsetFrom) * t;
    return pose;
}

void Animator::setBool(std::string_view name, bool value) {
    // The map's std::less<> comparator lets find() take the string_view directly; a std::string is
    // built only for a new name.
    const auto it = bools_.find(name);
    if (it != bools_.end())
        it->second = value;
    else
        bools_.emplace(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::onEnable() {
    // Cleared first because play() returns early for the state already current, which would leave
    // a re-enabled animator without a restart.
    current_.clear();
    elapsed_ = 0.0f;
    if (defaultState.empty()) {
        if (!states.empty()) current_ = states.front().name;
    } else {
        play(defaultState);
    }
}

void Animator::update() {
    const AnimatorState* s = current();
    if (!s) return;
    elapsed_ += unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
    // Keep the clock small so a long-running loop does not lose precision.
    if (s->duration > 0.0f && elapsed_ >= s->duration) {
        // With duration 0.5 and a clock of 0.6, a looping state goes on from 0.1, while any other
        // is held at 0.5, which normalizedTime() reads as 1.
        elapsed_ = s->loop ? std::fmod(elapsed_, s->duration) : s->duration;
    }
}

void Animator::describe(Visitor& v) {
    v.field("states", states);
    v.field("defaultState", defaultState);
    v.field("unscaledTime", unscaledTime);
    v.operation("play", [this](const std::string& state) { play(state); });
}

}  // namespace engine
