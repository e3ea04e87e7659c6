/*
 * Holds axis values and three snapshots of the keys. setKey changes only the written one;
 * beginFrame moves written to now and now to before, and presses and releases are read by
 * comparing those two. Axes skip this and change at once.
 */
#include "engine/platform/input.h"

#include <cmath>

namespace engine {

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    if (name == "Space") return KeyCode::Space;
    if (name == "LeftShift") return KeyCode::LeftShift;
    if (name == "LeftControl") return KeyCode::LeftControl;
    // Relies on the enum listing A to Z without gaps: "C" gives A + 2.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    return std::nullopt;
}

float Input::getAxis(std::string_view axis) const {
    const auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view axis, float value) {
    // 3 is stored as 1, but NaN and infinity become 0.
    const float v = std::isfinite(value) ? std::fmax(-1.0f, std::fmin(1.0f, value)) : 0.0f;
    axes_.insert_or_assign(std::string(axis), v);
}

bool Input::getKey(std::string_view name) const {
    const auto key = keyCodeFromName(name);
    return key && getKey(*key);
}

bool Input::getKeyDown(std::string_view name) const {
    const auto key = keyCodeFromName(name);
    return key && getKeyDown(*key);
}

void Input::setKey(KeyCode key, bool down) {
    // Count would index one past the end of the array.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    written_[static_cast<std::size_t>(key)] = down;
}

void Input::beginFrame() {
    // Must run before now_ is overwritten, or no press would ever show. written_ is kept, so a
    // held key stays down without being written again.
    before_ = now_;
    now_ = written_;
}

void Input::clear() {
    axes_.clear();
    written_ = {};
    now_ = {};
    before_ = {};
}

}  // namespace engine
